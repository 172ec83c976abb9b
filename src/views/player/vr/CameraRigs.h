/*
 * Offers three ways to supply eye cameras and a head anchor behind the one interface
 * IOVRCameraRig. OVRCameraRig makes and moves its own nodes: it builds them in OnCreate, updates
 * them in OnStart and on each fixed update, and lets OnUpdate end a pause in tracking.
 * PicoCameraRig and OVRCameraRigStub only pass on cameras they were given. All of them hold nodes
 * and cameras by weak reference, so callers must expect null from the getters.
 */
#pragma once

#include "views/player/vr/IOVRCameraRig.h"

/// The rig that follows the headset's poses. It builds whatever anchors and cameras its template lacks.
class OVRCameraRig : public Kelvo::Component, public IOVRCameraRig {
    OBJECT(OVRCameraRig, Kelvo::Component)

public:
    // With usePerEyeCameras off, both eye getters return the centre camera.
    Ptr<Kelvo::Camera> GetLeftEyeCamera() const override { return usePerEyeCameras ? _left.Camera : _center.Camera; }
    Ptr<Kelvo::Camera> GetRightEyeCamera() const override { return usePerEyeCameras ? _right.Camera : _center.Camera; }
    Ptr<Kelvo::Transform> GetCenterEyeAnchor() const override { return _center.Anchor; }
    Ptr<Kelvo::Transform> GetTrackingSpace() const override { return _trackingSpace; }
    Kelvo::GameObject& GetRigObject() const override { return GetGameObject(); }
    // With a shared camera the list holds the centre camera twice, so work done for each entry
    // must bear repeating.
    std::vector<Ptr<Kelvo::Camera>> GetCameras() const override { return {GetLeftEyeCamera(), GetRightEyeCamera()}; }

    Ptr<Kelvo::Transform> GetLeftEyeAnchor() const { return _left.Anchor; }
    Ptr<Kelvo::Transform> GetRightEyeAnchor() const { return _right.Anchor; }
    Ptr<Kelvo::Transform> GetLeftHandAnchor() const { return _leftHandAnchor; }
    Ptr<Kelvo::Transform> GetRightHandAnchor() const { return _rightHandAnchor; }
    Ptr<Kelvo::Transform> GetTrackerAnchor() const { return _trackerAnchor; }

    // The getters follow a change at once, but the cameras are switched on and off only at the
    // next UpdateAnchors.
    bool usePerEyeCameras = false;
    // Passes the rig after its anchors have moved, and stays silent in a pass that _skipUpdate
    // cuts short.
    Event<OVRCameraRig&> UpdatedAnchors;

protected:
    void OnCreate() override;
    void OnStart() override { UpdateAnchors(); }
    // Tracking runs at the fixed rate, which is also the rate at which listeners such as the
    // walking controller step.
    void OnFixedUpdate() override { UpdateAnchors(); }
    // Fixed updates that come before the next OnUpdate all see the flag still set.
    void OnUpdate() override { _skipUpdate = false; }

private:
    // The camera is a component on the anchor's object, so the anchor has to be found first.
    struct Eye {
        Weak<Kelvo::Transform> Anchor;
        Weak<Kelvo::Camera> Camera;
    };

    void EnsureGameObjectIntegrity();
    void EnsureAnchor(Weak<Kelvo::Transform>& anchor, const std::string& name,
                      std::initializer_list<std::string_view> namesUnderRig);
    // Needs the three eye anchors to be set, as it reads them without a test.
    void EnsureCameras();
    void UpdateAnchors();

    // Parent of all the anchors below; EnsureGameObjectIntegrity fills it before them.
    Weak<Kelvo::Transform> _trackingSpace;
    Eye _left;
    Eye _center;
    Eye _right;
    Weak<Kelvo::Transform> _leftHandAnchor;
    Weak<Kelvo::Transform> _rightHandAnchor;
    Weak<Kelvo::Transform> _trackerAnchor;
    /// The eyes stay at the origin until a frame has passed.
    bool _skipUpdate = false;
};

/// Holds three authored cameras, which the headset's own runtime moves.
class PicoCameraRig : public Kelvo::Component, public IOVRCameraRig {
    OBJECT(PicoCameraRig, Kelvo::Component)

public:
    Ptr<Kelvo::Camera> GetLeftEyeCamera() const override { return LeftCamera; }
    Ptr<Kelvo::Camera> GetRightEyeCamera() const override { return RightCamera; }
    Ptr<Kelvo::Transform> GetCenterEyeAnchor() const override;
    Ptr<Kelvo::Transform> GetTrackingSpace() const override { return _trackingSpace; }
    Kelvo::GameObject& GetRigObject() const override { return GetGameObject(); }
    // Unlike OVRCameraRig, this lists the centre camera as well as both eyes, and an unset one
    // appears as null.
    std::vector<Ptr<Kelvo::Camera>> GetCameras() const override { return {CenterCamera, LeftCamera, RightCamera}; }

    Weak<Kelvo::Camera> CenterCamera;
    Weak<Kelvo::Camera> LeftCamera;
    Weak<Kelvo::Camera> RightCamera;

private:
    Weak<Kelvo::Transform> _trackingSpace;
};

/// One ordinary camera in place of a headset.
class OVRCameraRigStub : public Kelvo::Component, public IOVRCameraRig {
    OBJECT(OVRCameraRigStub, Kelvo::Component)

public:
    Ptr<Kelvo::Camera> GetLeftEyeCamera() const override { return _camera; }
    Ptr<Kelvo::Camera> GetRightEyeCamera() const override { return _camera; }
    Ptr<Kelvo::Transform> GetCenterEyeAnchor() const override;
    Ptr<Kelvo::Transform> GetTrackingSpace() const override { return _trackingSpace; }
    Kelvo::GameObject& GetRigObject() const override { return GetGameObject(); }
    std::vector<Ptr<Kelvo::Camera>> GetCameras() const override { return {_camera}; }

    // The centre eye anchor is read from this camera, so replacing it changes the anchor too.
    void SetCamera(Ptr<Kelvo::Camera> cam) { _camera = cam; }

private:
    Weak<Kelvo::Camera> _camera;
    Weak<Kelvo::Transform> _trackingSpace;
};

/// Makes the head's present heading the forward direction, and removes itself.
class RecenterOnce : public Kelvo::Component {
    PLAIN_OBJECT(RecenterOnce, Kelvo::Component)

protected:
    void OnStart() override;
};
