/*
 * Keeps the OpenGL ES copies of meshes, textures, render targets, shadow maps and shader programs.
 * `Of` and `Bind` look for the copy in the mirror that a mesh or texture carries and make a new
 * one when it is missing or belongs to an earlier context. Where there are vertices or pixels to
 * send, they are uploaded again when the version noted in the mirror differs from the source's.
 * Most calls act on whatever is bound, so the order of binds matters throughout. Destructors
 * delete names only while their context is the present one, since a later context may use the same
 * numbers for other objects.
 */
#include "platform/render/gl/GlObjects.h"

#include "platform/render/gl/ShaderSources.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo::Gl {
namespace {

constexpr int LogLength = 2048;

/// Uploads go through a unit that no program samples, so that they disturb no binding.
constexpr GLenum ScratchUnit = GL_TEXTURE15;

// The arguments count only when an object is made: a live one comes back as it is. The casts are
// unchecked, so one mirror must hold the same kind of object for its whole life.
template <class Kind, class... Arguments>
Kind& Mirrored(GpuMirror& mirror, Arguments... arguments) {
    if (!mirror.Object || !static_cast<Kind&>(*mirror.Object).IsAlive()) {
        // Version 0 stands for a copy that has received nothing yet. An old object is destroyed by
        // this assignment, but its context is gone, so its destructor makes no driver calls.
        mirror = {std::make_unique<Kind>(arguments...), 0};
    }
    return static_cast<Kind&>(*mirror.Object);
}

/// One array of a mesh; the attribute's location in the shaders is its place in the list.
struct Attribute {
    // Treats an item as a row of floats, so one of twelve bytes gives a width of 3. Only a pointer
    // is kept: the vector must stay alive and unchanged while the attribute is used.
    template <class Item>
    Attribute(const std::vector<Item>& items)
        : Data(items.data()), Count(items.size()), Width(sizeof(Item) / sizeof(float)) {}

    GLsizeiptr GetSize() const { return static_cast<GLsizeiptr>(Count * Width * sizeof(float)); }

    const void* Data;
    size_t Count;
    int Width;
};

const void* AsOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): the driver's convention
}

GLint WrapOf(TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) {
        return GL_CLAMP_TO_EDGE;
    }
    return mode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

// The mipmap filters are for textures that have their smaller levels. A texture uploaded with one
// level only would be incomplete under them and not show its pixels.
GLint MinificationOf(FilterMode mode, bool hasMipmaps) {
    if (mode == FilterMode::Point) {
        return hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    }
    if (!hasMipmaps) {
        return GL_LINEAR;
    }
    return mode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Leaves the texture bound on the scratch unit, which `ShadowMap` relies on when it sets
// parameters right afterwards. The storage is immutable: size and format are settled here.
void AllocateTexture(GLuint texture, GLenum format, int width, int height) {
    glActiveTexture(ScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
}

// The new frame stays bound for drawing and reading, so that the attachments made next go to it.
// Callers hold a `FrameBindingGuard` to undo that.
GLuint BindNewFrame() {
    GLuint frame = 0;
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    return frame;
}

/// Targets are made when first needed, which can be in the middle of drawing into another.
class FrameBindingGuard {
public:
    FrameBindingGuard() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_frame); }
    ~FrameBindingGuard() { glBindFramebuffer(GL_FRAMEBUFFER, _frame); }

private:
    GLint _frame = 0;
};

} // namespace

MeshBuffers::MeshBuffers() {
    glGenVertexArrays(1, &_layout);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
}

MeshBuffers::~MeshBuffers() {
    if (IsAlive()) {
        glDeleteVertexArrays(1, &_layout);
        glDeleteBuffers(1, &_vertices);
        glDeleteBuffers(1, &_indices);
    }
}

MeshBuffers& MeshBuffers::Of(const Mesh& mesh) {
    GpuMirror& mirror = mesh.GetGpuMirror();
    auto& buffers = Mirrored<MeshBuffers>(mirror);
    if (mirror.Version != mesh.GetVersion()) {
        buffers.Upload(mesh);
        // Noted only after the upload, which still reads the old version to tell a first upload
        // from a repeated one.
        mirror.Version = mesh.GetVersion();
    }
    return buffers;
}

void MeshBuffers::Upload(const Mesh& mesh) {
    // A single entry means no sub-meshes, so after an invalid mesh `Draw` finds nothing to draw.
    _starts.assign(1, 0);
    if (!mesh.IsValid()) {
        return;
    }
    const MeshData& data = mesh.GetData();
    // A mesh uploaded a second time is taken for one that keeps changing, and the driver is told
    // so.
    const GLenum usage = mesh.GetGpuMirror().Version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    // The order gives the locations 0 to 5 in `SurfaceVertex`. The third set of coordinates is not
    // sent, and `Uvs[3]` takes location 5.
    const Attribute attributes[] = {data.Vertices, data.Normals, data.Colors, data.Uvs[0], data.Uvs[1], data.Uvs[3]};
    GLsizeiptr size = 0;
    for (const Attribute& attribute : attributes) {
        size += attribute.GetSize();
    }
    // The vertex array records the attribute pointers and the index buffer bound below, so it must
    // be bound first; `Draw` then binds nothing else.
    glBindVertexArray(_layout);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, usage);
    GLintptr offset = 0;
    for (GLuint location = 0; location < std::size(attributes); location++) {
        const Attribute& attribute = attributes[location];
        // An array that does not match the vertices one to one, such as an empty one, is switched
        // off. The shader then reads the attribute's constant value, and `offset` stays where it
        // is for the next array.
        if (attribute.Count != data.Vertices.size()) {
            glDisableVertexAttribArray(location);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, attribute.GetSize(), attribute.Data);
        // The arrays lie one after another, each tightly packed. With 100 vertices, positions of
        // three floats fill bytes 0 to 1199 and the normals start at 1200.
        glVertexAttribPointer(location, attribute.Width, GL_FLOAT, GL_FALSE, 0, AsOffset(offset));
        glEnableVertexAttribArray(location);
        offset += attribute.GetSize();
    }

    const auto bytes = [](size_t indices) { return static_cast<GLsizeiptr>(indices * sizeof(int)); };
    // Sub-meshes of 6 and 3 indices give starts of 0, 6 and 9. `Draw(1)` then draws 9 - 6 = 3
    // indices from byte 24.
    for (const std::vector<int>& triangles : data.SubMeshes) {
        _starts.push_back(_starts.back() + triangles.size());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes(_starts.back()), nullptr, usage);
    for (size_t i = 0; i < data.SubMeshes.size(); i++) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, bytes(_starts[i]), bytes(data.SubMeshes[i].size()),
                        data.SubMeshes[i].data());
    }
}

void MeshBuffers::Draw(int subMesh) const {
    if (subMesh < 0 || subMesh + 1 >= std::ssize(_starts)) {
        return;
    }
    const auto count = static_cast<GLsizei>(_starts[subMesh + 1] - _starts[subMesh]);
    glBindVertexArray(_layout);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, AsOffset(_starts[subMesh] * sizeof(int)));
}

TextureImage::TextureImage() {
    glGenTextures(1, &_id);
}

TextureImage::~TextureImage() {
    if (IsAlive()) {
        glDeleteTextures(1, &_id);
    }
}

void TextureImage::Bind(const Texture& texture, int unit) {
    // A volume in a flat texture's place reads as nothing at all.
    if (dynamic_cast<const Texture3D*>(&texture)) {
        Bind(Texture2D::White(), unit);
        return;
    }
    GpuMirror& mirror = texture.GetGpuMirror();
    const auto* picture = dynamic_cast<const Texture2D*>(&texture);
    // Anything that is neither a volume nor a picture must be a render texture: the cast to a
    // reference throws otherwise.
    TextureImage& image =
        picture ? Mirrored<TextureImage>(mirror) : Target::Of(dynamic_cast<const RenderTexture&>(texture));
    // Chosen only now, because making a target above switches to the scratch unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, image._id);
    if (picture && mirror.Version != picture->GetVersion()) {
        image.Upload(picture->GetImage(), picture->HasMipmaps());
        mirror.Version = picture->GetVersion();
    }
    const GLint magnification = texture.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    image.SetSampling(MinificationOf(texture.Filter, image._hasMipmaps), magnification, WrapOf(texture.Wrap));
}

void TextureImage::Upload(const Image& image, bool hasMipmaps) {
    // Too few pixels would make the driver read past their end, so the texture keeps what it had.
    // The product is taken in the wider type so that it does not overflow an `int`.
    if (std::ssize(image.Pixels) < static_cast<ptrdiff_t>(image.Width) * image.Height) {
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width, image.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels.data());
    _hasMipmaps = hasMipmaps;
    if (hasMipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void TextureImage::SetSampling(GLint minification, GLint magnification, GLint wrap) {
    // Filters and wrapping are stored with the texture, so they are sent only when they change.
    // The initial zeros equal no real setting, which makes the first call go through.
    if (_sampling == std::array{minification, magnification, wrap}) {
        return;
    }
    _sampling = {minification, magnification, wrap};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

VolumeImage::VolumeImage() {
    glGenTextures(1, &_id);
}

VolumeImage::~VolumeImage() {
    if (IsAlive()) {
        glDeleteTextures(1, &_id);
    }
}

void VolumeImage::Bind(const Texture3D& texture, int unit) {
    GpuMirror& mirror = texture.GetGpuMirror();
    const VolumeImage& image = Mirrored<VolumeImage>(mirror);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_3D, image._id);
    if (mirror.Version != texture.GetVersion()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), texture.GetDepth(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, texture.GetTexels().data());
        // Back to OpenGL's default, which the other uploads count on.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        mirror.Version = texture.GetVersion();
    }
    // Only the first level is ever uploaded, so the minifying filter must be one without mipmaps;
    // OpenGL's default needs them.
    const GLint filter = texture.Filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = WrapOf(texture.Wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, wrap);
}

// Attaches the slice to a temporary frame, as OpenGL ES reads pixels only from frames. `z` must
// lie within the volume's depth. The guard puts the caller's frame back once the temporary one is
// deleted.
Image VolumeImage::ReadSlice(const Texture3D& texture, int z) {
    Bind(texture, ScratchUnit - GL_TEXTURE0);
    const auto& image = static_cast<const VolumeImage&>(*texture.GetGpuMirror().Object);
    const FrameBindingGuard guard;
    GLuint frame = 0;
    glGenFramebuffers(1, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, image._id, 0, z);
    Image slice(texture.GetWidth(), texture.GetHeight());
    glReadPixels(0, 0, slice.Width, slice.Height, GL_RGBA, GL_UNSIGNED_BYTE, slice.Pixels.data());
    glDeleteFramebuffers(1, &frame);
    return slice;
}

Target::Target(int width, int height, int depthBits, int samples) : _width(width), _height(height), _samples(samples) {
    const FrameBindingGuard guard;
    AllocateTexture(GetId(), GL_RGBA8, width, height);
    _frame = BindNewFrame();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GetId(), 0);

    GLint supported = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &supported);
    // A wish for 8 samples on a driver that allows 4 gives 4, while 0 or 1 means no multisampling.
    // `GetSamples` still tells what was asked for.
    const int used = samples > 1 ? std::min(samples, supported) : 0;
    if (used > 0) {
        _sampledFrame = BindNewFrame();
        AttachBuffer(_sampledColor, GL_COLOR_ATTACHMENT0, GL_RGBA8, used);
    }
    // The depth buffer goes to the frame bound last, which is the multisampled one if there is
    // one, and that is the frame drawn into. Its sample count must equal the colour's, or the
    // frame is incomplete.
    if (depthBits > 0) {
        AttachBuffer(_depth, GL_DEPTH_ATTACHMENT, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, used);
    }
}

Target::~Target() {
    if (IsAlive()) {
        // Names that were never made are 0, which OpenGL ignores. The base class deletes the
        // texture afterwards.
        glDeleteFramebuffers(1, &_frame);
        glDeleteFramebuffers(1, &_sampledFrame);
        glDeleteRenderbuffers(1, &_sampledColor);
        glDeleteRenderbuffers(1, &_depth);
    }
}

Target& Target::Of(const RenderTexture& texture) {
    return Mirrored<Target>(texture.GetGpuMirror(), texture.GetWidth(), texture.GetHeight(), texture.GetDepthBits());
}

void Target::AttachBuffer(GLuint& buffer, GLenum attachment, GLenum format, int samples) const {
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

void Target::BindForDrawing() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sampledFrame != 0 ? _sampledFrame : _frame);
}

void Target::BindForReading() const {
    // Multisampled pixels are first resolved into the texture's own frame. The guard needs this
    // inner scope: it resets the reading frame too, so it must be done before the last line binds
    // that.
    if (_sampledFrame != 0) {
        const FrameBindingGuard guard;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampledFrame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frame);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame);
}

Image Target::ReadPixels() const {
    Image image(_width, _height);
    BindForReading();
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    return image;
}

ShadowMap::ShadowMap(int size) : _size(size) {
    const FrameBindingGuard guard;
    AllocateTexture(GetId(), GL_DEPTH_COMPONENT16, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups compare a given depth with the stored one and return how lit the point is, as
    // `sampler2DShadow` expects. With linear filtering the driver may blend neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    _frame = BindNewFrame();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, GetId(), 0);
    const GLenum none = GL_NONE;
    // The frame has no colour attachment, so colour output is turned off and only depth is
    // written.
    glDrawBuffers(1, &none);
}

ShadowMap::~ShadowMap() {
    if (IsAlive()) {
        glDeleteFramebuffers(1, &_frame);
    }
}

void ShadowMap::BindForDrawing() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frame);
}

Program::Program(ShaderProgram program, uint32_t features) {
    Attach(GL_VERTEX_SHADER, VertexSource(program, features));
    Attach(GL_FRAGMENT_SHADER, FragmentSource(program, features));
    glLinkProgram(_id);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        char log[LogLength] = {};
        glGetProgramInfoLog(_id, LogLength, nullptr, log);
        throw InvalidOperationException("A shader does not link: {0}", std::string(log));
    }
    FindUniforms();
}

Program::~Program() {
    if (IsAlive()) {
        glDeleteProgram(_id);
    }
}

void Program::Attach(GLenum stage, const std::string& source) const {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(_id, shader);
    // This only marks the shader: it lives on while attached, so its status can still be read
    // below, and it goes with the program.
    glDeleteShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (!isCompiled) {
        char log[LogLength] = {};
        glGetShaderInfoLog(shader, LogLength, nullptr, log);
        throw InvalidOperationException("A shader does not compile: {0}", std::string(log));
    }
}

void Program::FindUniforms() {
    // `glUniform1i` writes to the program in use, so this must come first. The program remains in
    // use afterwards.
    Use();
    Model = glGetUniformLocation(_id, "model");
    NormalMatrix = glGetUniformLocation(_id, "normalMatrix");
    Ambient = glGetUniformLocation(_id, "ambient");
    LightCount = glGetUniformLocation(_id, "lightCount");
    Lights = glGetUniformLocation(_id, "lights");
    // A uniform that this variant does not use has location -1, and setting that does nothing.
    glUniform1i(glGetUniformLocation(_id, "shadowMap"), ShadowUnit);
    glUniform1i(glGetUniformLocation(_id, "lightmap"), LightmapUnit);

    GLint count = 0;
    glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    int lastUnit = LightmapUnit;
    for (GLint index = 0; index < count; index++) {
        char buffer[64] = {};
        GLint length = 0;
        GLenum type = GL_NONE;
        glGetActiveUniform(_id, index, sizeof buffer, nullptr, &length, &type, buffer);
        // The renderer's own uniforms are the ones that begin with a small letter.
        if (std::islower(buffer[0])) {
            continue;
        }
        const std::string_view name = buffer;
        const GLint location = glGetUniformLocation(_id, buffer);
        // Samplers take units from 2 upwards, after those of the shadow map and the lightmap: the
        // first gets 2, the next 3.
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_3D) {
            glUniform1i(location, ++lastUnit);
        }
        // The driver reports an array as `_Layers[0]`, so the name is cut at the bracket to match
        // the property. `length` is the number of elements, 1 for a plain uniform. The unit means
        // something for samplers only.
        Inputs.push_back({name.substr(0, name.find('[')), location, type, length, lastUnit});
    }
}

} // namespace Kelvo::Gl
