#pragma once

#include "authoring/commands/Command.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::ViewModels {
class Base;
class Element;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::Models::Enums {

ENUM(MovementDirection, Up, Down);

} // namespace Zemra::Zarar::Builder::Models::Enums

namespace Zemra::Zarar::Builder::Commands {

/// A place in a list: the owner that becomes the moved item's parent, the list, and the index.
struct MovementInfo {
    Weak<Zarar::Interfaces::IViewModel> Parent;
    Ref<Tirnel::CollectionBase> Collection;
    int Index = 0;
};

/// Moves a mission, task, action or condition from one place to another; undo moves it back by the same rule.
/// Each kind finds the target place for a step up or down; a step past the end of a list enters or leaves a
/// neighbouring group.
class MoveCommand : public Command {
    PLAIN_OBJECT(MoveCommand, Command)

public:
    void Init(ViewModels::Base& viewModel, std::optional<MovementInfo> from, std::optional<MovementInfo> to);

    /// A kind that cannot move the item leaves a place unset.
    bool IsInitialized() const { return _from && _to; }

    bool CanExecute() override;
    bool CanReverse() override { return CanExecute(); }
    void Execute() override { Move(*_from, *_to); }
    void Reverse() override { Move(*_to, *_from); }
    void FinalExecute() override {}
    void FinalReverse() override {}

    const std::optional<MovementInfo>& GetFrom() const { return _from; }
    const std::optional<MovementInfo>& GetTo() const { return _to; }

private:
    void Move(const MovementInfo& from, const MovementInfo& to);

    Ref<ViewModels::Base> _viewModel;
    std::optional<MovementInfo> _from;
    std::optional<MovementInfo> _to;
};

class MoveMissionCommand : public MoveCommand {
    PLAIN_OBJECT(MoveMissionCommand, MoveCommand)

public:
    void Init(ViewModels::Base& mission, Models::Enums::MovementDirection direction);

    /// The item's present place, or none when this kind cannot move it.
    static std::optional<MovementInfo> CreateFrom(const ViewModels::Base& mission);
    /// The place a step up or down leads to, or none.
    static std::optional<MovementInfo> CreateTo(const ViewModels::Base& mission,
                                                Models::Enums::MovementDirection direction);
};

class MoveTaskCommand : public MoveCommand {
    PLAIN_OBJECT(MoveTaskCommand, MoveCommand)

public:
    void Init(ViewModels::Base& task, Models::Enums::MovementDirection direction);

    /// The item's present place, or none when this kind cannot move it.
    static std::optional<MovementInfo> CreateFrom(const ViewModels::Base& task);
    /// The place a step up or down leads to, or none.
    static std::optional<MovementInfo> CreateTo(const ViewModels::Base& task,
                                                Models::Enums::MovementDirection direction);
};

class MoveActionCommand : public MoveCommand {
    PLAIN_OBJECT(MoveActionCommand, MoveCommand)

public:
    void Init(ViewModels::Base& action, Models::Enums::MovementDirection direction);

    /// The item's present place, or none when this kind cannot move it.
    static std::optional<MovementInfo> CreateFrom(const ViewModels::Base& action);
    /// The place a step up or down leads to, or none.
    static std::optional<MovementInfo> CreateTo(const ViewModels::Base& action,
                                                Models::Enums::MovementDirection direction);
};

class MoveConditionCommand : public MoveCommand {
    PLAIN_OBJECT(MoveConditionCommand, MoveCommand)

public:
    void Init(ViewModels::Base& condition, Models::Enums::MovementDirection direction);

    /// The item's present place, or none when this kind cannot move it.
    static std::optional<MovementInfo> CreateFrom(const ViewModels::Base& condition);
    /// The place a step up or down leads to, or none.
    static std::optional<MovementInfo> CreateTo(const ViewModels::Base& condition,
                                                Models::Enums::MovementDirection direction);
};

/// Gives an element another parent element, and turns it to the camera of a new surface. Undo appends it to
/// its old parent again, with the rotation it had.
class ChangeElementParentCommand : public Command {
    PLAIN_OBJECT(ChangeElementParentCommand, Command)

public:
    void Init(ViewModels::Element& element, ViewModels::Element& newParent);

    bool CanExecute() override;
    bool CanReverse() override { return CanExecute(); }
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override {}
    void FinalReverse() override {}

private:
    Ref<ViewModels::Element> _element;
    Ref<ViewModels::Element> _newParent;
    Weak<ViewModels::Element> _oldParent;
    float _initialRotation = 0;
};

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "MoveCommand": the tool's reordering of the procedure.
class MoveCommandCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(MoveCommandCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder);

    /// A move that cannot happen does nothing, and the call succeeds.
    void Move(Ptr<ViewModels::Base> viewModel, Models::Enums::MovementDirection direction);

    /// The command for the item's kind, or null for another object.
    static Ref<Commands::MoveCommand> CreateCommand(Ptr<ViewModels::Base> viewModel,
                                                    Models::Enums::MovementDirection direction);

private:
    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
