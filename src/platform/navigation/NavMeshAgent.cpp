#include "platform/navigation/NavMeshAgent.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace Kelvo {

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Field("Speed", &NavMeshAgent::Speed)
        .Field("AngularSpeed", &NavMeshAgent::AngularSpeed)
        .Field("Height", &NavMeshAgent::Height)
        .Field("BaseOffset", &NavMeshAgent::BaseOffset)
        .Field("StoppingDistance", &NavMeshAgent::StoppingDistance)
        .Field("AreaMask", &NavMeshAgent::AreaMask);
}

Vector3 NavMeshAgent::GetFootPosition() const {
    return GetTransform().GetPosition() - Vector3::Up * BaseOffset;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return IsActiveAndEnabled() && NavMesh::SamplePosition(GetFootPosition(), GetReach(), AreaMask);
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    const std::vector<Vector3> path = NavMesh::CalculatePath(GetFootPosition(), destination, GetReach(), AreaMask);
    if (path.empty() || !IsActiveAndEnabled()) {
        return false;
    }
    // The path starts at the agent's place on the mesh, which lies up to a cell's height above its foot. An agent
    // whose place is within its stopping distance of the destination is at rest already: it has no path to follow,
    // as it would have none once it had walked there.
    float length = 0;
    for (std::size_t index = 1; index < path.size(); ++index) {
        length += Vector3::Distance(path[index - 1], path[index]);
    }
    if (length <= StoppingDistance) {
        ResetPath();
    } else {
        _corners.assign(path.begin(), path.end());
    }
    return true;
}

float NavMeshAgent::GetRemainingDistance() const {
    float distance = 0;
    Vector3 position = GetFootPosition();
    for (const Vector3 corner : _corners) {
        distance += Vector3::Distance(std::exchange(position, corner), corner);
    }
    return distance;
}

void NavMeshAgent::OnAnimate() {
    if (!HasPath()) {
        return;
    }
    const float stride = std::max(0.0f, Speed) * Time::GetDeltaTime();
    const float untilStop = std::max(0.0f, GetRemainingDistance() - StoppingDistance);
    const Vector3 start = GetFootPosition();
    Vector3 position = start;
    for (float travel = std::min(stride, untilStop); travel > 0 && HasPath();) {
        const float toCorner = Vector3::Distance(position, _corners.front());
        position = Vector3::MoveTowards(position, _corners.front(), travel);
        if (toCorner <= travel) {
            _corners.pop_front();
        }
        travel -= toCorner;
    }
    if (untilStop <= stride) {
        ResetPath();
    }

    Transform& transform = GetTransform();
    transform.SetPosition(position + Vector3::Up * BaseOffset);
    if (const Vector3 heading = (position - start).WithY(0); heading != Vector3::Zero) {
        transform.SetRotation(Quaternion::RotateTowards(transform.GetRotation(), Quaternion::LookRotation(heading),
                                                        AngularSpeed * Time::GetDeltaTime()));
    }
}

} // namespace Kelvo
