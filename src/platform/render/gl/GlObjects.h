#pragma once

#include "platform/render/GpuMirror.h"
#include "platform/render/materials/ShaderProgram.h"
#include "platform/render/materials/ShaderValues.h"
#include "platform/render/textures/Image.h"

#include <GLES3/gl3.h>

namespace Kelvo {
class Mesh;
class RenderTexture;
class Texture3D;
} // namespace Kelvo

namespace Kelvo::Gl {

/// Something that lives in a context. Meshes and textures may outlive a window, so each object knows whether its
/// context is still the present one.
class ContextObject : public GpuObject {
public:
    ContextObject() = default;
    ContextObject(const ContextObject&) = delete;
    ContextObject& operator=(const ContextObject&) = delete;

    bool IsAlive() const { return _generation == _presentGeneration; }
    static void AbandonAll() { _presentGeneration++; }

private:
    static inline uint32_t _presentGeneration = 0;
    uint32_t _generation = _presentGeneration;
};

/// A mesh's vertices and indices.
class MeshBuffers : public ContextObject {
public:
    MeshBuffers();
    ~MeshBuffers() override;

    /// Brings the driver's copy up to date.
    static MeshBuffers& Of(const Mesh& mesh);

    void Draw(int subMesh) const;

private:
    void Upload(const Mesh& mesh);

    GLuint _layout = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    /// Where each sub-mesh starts among the indices, and where the last one ends.
    std::vector<size_t> _starts;
};

/// A texture's pixels.
class TextureImage : public ContextObject {
public:
    TextureImage();
    ~TextureImage() override;

    /// Brings the driver's copy up to date and binds it to a texture unit.
    static void Bind(const Texture& texture, int unit);

    GLuint GetId() const { return _id; }

private:
    void Upload(const Image& image, bool hasMipmaps);
    void SetSampling(GLint minification, GLint magnification, GLint wrap);

    GLuint _id = 0;
    bool _hasMipmaps = false;
    std::array<GLint, 3> _sampling{};
};

/// A volume's texels.
class VolumeImage : public ContextObject {
public:
    VolumeImage();
    ~VolumeImage() override;

    /// Brings the driver's copy up to date and binds it to a texture unit.
    static void Bind(const Texture3D& texture, int unit);

    /// The driver's copy of one slice, for checking what a shader reads.
    static Image ReadSlice(const Texture3D& texture, int z);

private:
    GLuint _id = 0;
};

/// A texture that can be drawn into, with optional depth and multisampling.
class Target : public TextureImage {
public:
    Target(int width, int height, int depthBits, int samples = 0);
    ~Target() override;

    static Target& Of(const RenderTexture& texture);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetSamples() const { return _samples; }

    void BindForDrawing() const;

    /// Makes the finished picture the source of blits and pixel reads.
    void BindForReading() const;
    Image ReadPixels() const;

private:
    void AttachBuffer(GLuint& buffer, GLenum attachment, GLenum format, int samples) const;

    int _width;
    int _height;
    int _samples;
    GLuint _frame = 0;
    GLuint _sampledFrame = 0;
    GLuint _sampledColor = 0;
    GLuint _depth = 0;
};

/// Depth as the main light sees it.
class ShadowMap : public TextureImage {
public:
    explicit ShadowMap(int size);
    ~ShadowMap() override;

    int GetSize() const { return _size; }
    void BindForDrawing() const;

private:
    int _size;
    GLuint _frame = 0;
};

/// One compiled variant of a shader program.
class Program : public ContextObject {
public:
    static constexpr int ShadowUnit = 0;
    static constexpr int LightmapUnit = 1;

    /// A uniform that is filled from a material property.
    struct Input {
        ShaderProperty Property;
        GLint Location;
        GLenum Type;
        GLint Length;
        int TextureUnit;
    };

    /// Throws with the driver's message when the source does not compile.
    Program(ShaderProgram program, uint32_t features);
    ~Program() override;

    void Use() const { glUseProgram(_id); }

    std::vector<Input> Inputs;
    GLint Model = -1;
    GLint NormalMatrix = -1;
    GLint Ambient = -1;
    GLint LightCount = -1;
    GLint Lights = -1;

private:
    void Attach(GLenum stage, const std::string& source) const;
    void FindUniforms();

    GLuint _id = glCreateProgram();
};

} // namespace Kelvo::Gl
