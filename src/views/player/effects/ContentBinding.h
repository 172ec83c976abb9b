#pragma once

#include "foundation/collections/RoundedFloatDictionary.h"
#include "model/values/Color.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "views/gui/bindings/WexaTextBinding.h"

class BaseHighlightableObject;

namespace Kelvo {
class Mesh;
class MeshFilter;
class Renderer;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class IContextElement;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// The indices of the mesh vertices at each height, lowest first.
using CrossSections = RoundedFloatDictionary<std::vector<int>>;

/// Shows the plain contents of a container: the fill fraction decides how high its "Content" mesh is drawn, the
/// contents' colour tints it, and an overflow is checked against the container's "Closure". The mesh is cut at the
/// height that holds the fraction of its volume, level in the world however the container is turned.
class ContentBinding : public WexaTextBinding {
    OBJECT(ContentBinding, WexaTextBinding)

public:
    /// One step of height above the one before, and the volume that it holds.
    struct SectionVolume {
        float HeightStep = 0;
        double Volume = 0;
    };

    /// What the cut keeps of a mesh: its vertices, triangles, and for each old index that brought a point first,
    /// that point's new index.
    struct KeptMesh {
        std::vector<Kelvo::Vector3> Vertices;
        std::vector<int> Triangles;
        OrderedMap<int, int> VertexMapping;
    };

    static std::vector<SectionVolume> GetSectionVolumes(const Kelvo::Mesh& mesh, const Kelvo::GameObject& container,
                                                        CrossSections& crossSectionsVertices);
    static float GetCutHeight(float volumePortion, Kelvo::Quaternion angle, const std::vector<SectionVolume>& volumes);
    static double SignedVolumeOfTriangle(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 p3);
    static float VolumeOfMesh(const Kelvo::Mesh& mesh);

    static KeptMesh RemoveVerticesAboveCutLine(float cutHeight, const std::vector<Kelvo::Vector3>& vertices,
                                               const std::vector<int>& triangles);
    static CrossSections ConstructNewCrossSections(const OrderedMap<int, int>& vertexMapping,
                                                   const CrossSections& defaultCrossSections);
    static int FindClosestVertexInLowerCrossSection(int vertex, const std::vector<int>& elligibleVertices,
                                                    const std::vector<Kelvo::Vector3>& meshVertices);
    static Kelvo::Vector3 MoveVertexToCutLine(float cutHeight, Kelvo::Vector3 vertex, Kelvo::Vector3 pivotVector);
    static std::vector<int> CreateCap(Kelvo::Vector3 approximateCenterPoint, const std::vector<int>& borderVertices,
                                      const std::vector<Kelvo::Vector3>& vertices);
    static float AngleBetweenTwoPointsBasedOnPivot(Kelvo::Vector3 p1, Kelvo::Vector3 p2, Kelvo::Vector3 pv);

    /// The whole cut in one call; the component spreads the same steps over frames.
    static Ref<Kelvo::Mesh> CutAtOnce(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle,
                                      const CrossSections& crossSections);

    /// The cut at the height for that share of the volume.
    void UpdateContentHeight(float newHeightPercentage);
    void ApplyNewValue(const std::string& newValue) override;
    /// Dropped while a cut runs; that cut checks again when it ends.
    void StartCut(float cutHeight);
    bool IsCutAngleNeedUpdate() const;
    bool IsCutting() const { return _isCutting; }
    float GetPreviousCutHeight() const { return _previousCutHeight; }
    const std::vector<SectionVolume>& GetVolumes() const { return _volumes; }
    Ptr<Kelvo::MeshFilter> GetMeshFilter() const { return _meshFilter; }
    Model::Color GetCurrentContentColor() const { return _currentContentColor; }

    std::string ColorBindingPath;
    std::string OverflowBindingPath;
    bool DoNotCutContentMesh = false;
    bool _debugMeshCut = false;

protected:
    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// One cut, in the order of its steps; all points are in the frame turned by the container's rotation.
    class Cut {
    public:
        Cut(const Kelvo::Mesh& mesh, float cutHeight, Kelvo::Quaternion angle, const CrossSections& crossSections);
        /// Finds each vertex above the cut, and where on its wall it comes to rest.
        void FindBorder();
        void MoveBorder();
        /// Caps the top and turns the result back.
        Ref<Kelvo::Mesh> BuildMesh();
        std::vector<Kelvo::Vector3> GetMovedPoints() const;
        const std::vector<Kelvo::Vector3>& GetPivots() const { return _pivots; }

    private:
        float _cutHeight;
        Kelvo::Quaternion _angle;
        KeptMesh _kept;
        CrossSections _crossSections{6};
        std::vector<int> _borderVertices;
        std::vector<std::pair<int, Kelvo::Vector3>> _movedVertices;
        std::vector<Kelvo::Vector3> _pivots;
        std::optional<Kelvo::Vector3> _centre;
    };

    Routine CutContentMesh(float cutHeight, Kelvo::Quaternion angle, Ref<Kelvo::Mesh> mesh);
    Ref<Core::MarkupExtensions::Bindings::Binding> BindExtraPath(Interfaces::IContextElement& contextElement,
                                                                 const std::string& path, std::string_view failure);
    void UpdateObjectMaterial();
    void CheckOverflow();
    void CreateVertexMarkers(const std::string& rootName, const std::vector<Kelvo::Vector3>& vertices,
                             Kelvo::Color color) const;
    void OnHighlightChange(bool isHighlighted);
    /// Two more aids for looking into a cut by hand: a plane at a height, and a small numbered ball at a point.
    Kelvo::GameObject& CreateHeightPlane(const std::string& name, float height) const;
    Kelvo::GameObject& CreatePointMarker(const std::string& name, Kelvo::Vector3 point);

    Weak<Kelvo::GameObject> _contentObject;
    Weak<Kelvo::Renderer> _contentRenderer;
    Weak<Kelvo::MeshFilter> _meshFilter;
    Ref<Kelvo::Mesh> _mesh;
    Weak<Kelvo::GameObject> _closureObject;
    Ref<Core::MarkupExtensions::Bindings::Binding> _colorBinding;
    Ref<Core::MarkupExtensions::Bindings::Binding> _overflowAmountBinding;
    Model::Color _currentContentColor;
    std::vector<SectionVolume> _volumes;
    CrossSections _crossSectionsVertices{6};
    float _previousCutHeight = 0;
    Kelvo::Quaternion _previousAngle{0, 0, 0, 0};
    bool _isCutting = false;
    Kelvo::StartedRoutine _cutRoutine;
    Weak<BaseHighlightableObject> _watchedHighlight;
    int _pointMarkerCount = 0;
};

/// Turns the vertices of a mesh.
namespace MeshCutExtensions {
/// Rotates each point in place and gives back the same array. The all-zero quaternion leaves points as they are.
std::vector<Kelvo::Vector3>& RotateVertices(std::vector<Kelvo::Vector3>& vertices, Kelvo::Quaternion angle);
} // namespace MeshCutExtensions

} // namespace Zemra::Zarar::Helpers::Ploma
