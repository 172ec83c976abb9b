/*
 * Checks the undo history by itself, using commands whose only effect is to write their calls into
 * a shared journal. A test gets its service from MakeService, runs commands through it, then
 * compares the stack counts and the exact order of the journal lines. The operator class writes
 * into the same journal, so the gesture test sees the operator's calls and its commands' calls in
 * one sequence. MakeService has to come first in a test, since it loads the engine that the
 * builder and the service are built on.
 */
#include "authoring/commands/CommandService.h"

#include "authoring/commands/Command.h"
#include "authoring/protocol/Builder.h"
#include "support/EngineFixture.h"

using namespace Zemra::Zarar;
using Builder::Commands::CompositeCommand;
using Builder::Commands::InvertCommand;
using Builder::Interfaces::ICommand;
using Builder::Interfaces::ICommandOperator;
using Builder::Interfaces::IOperatorUpdateArguments;
using Builder::Services::CommandService;

namespace {

/// Writes every call into a shared journal as "name.Operation".
class JournalCommand : public Builder::Commands::Command {
    PLAIN_OBJECT(JournalCommand, Builder::Commands::Command)

public:
    // Only the journal's address is kept, so the journal has to outlive the command. The fixture's
    // Journal member does, because TearDown lets the service go before the fixture's members are
    // destroyed.
    void Init(std::string name, std::vector<std::string>& journal) {
        _name = std::move(name);
        _journal = &journal;
    }

    bool CanExecute() override { return Executable; }
    bool CanReverse() override { return Reversible; }
    void Execute() override { Note("Execute"); }
    void Reverse() override { Note("Reverse"); }
    void FinalExecute() override { Note("FinalExecute"); }
    void FinalReverse() override { Note("FinalReverse"); }

    // Tests switch one of these off to make the service refuse the command in that direction
    // alone.
    bool Executable = true;
    bool Reversible = true;

private:
    void Note(const char* operation) { _journal->push_back(_name + "." + operation); }

    std::string _name;
    std::vector<std::string>* _journal = nullptr;
};

class StepArguments : public IOperatorUpdateArguments {};

/// Makes a fresh command at each update, as a drag does.
class JournalOperator : public Object, public virtual ICommandOperator {
    PLAIN_OBJECT(JournalOperator, Object)

public:
    void Init(std::vector<std::string>& journal) { _journal = &journal; }

    Event<>& GetFinished() override { return Finished; }
    Ptr<ICommand> GetCommand() const override { return _command; }
    void Start() override { _journal->push_back("Start"); }
    void Finish() override { _journal->push_back("Finish"); }
    void Abort() override { _journal->push_back("Abort"); }
    // The held command is replaced, not changed. Steps are counted per operator, so every new
    // operator starts again at step1, and the name in the journal tells which update it came from.
    void Update(IOperatorUpdateArguments&) override {
        _command = Make<JournalCommand>("step" + std::to_string(++_steps), *_journal);
    }

    Event<> Finished;

private:
    std::vector<std::string>* _journal = nullptr;
    Ref<ICommand> _command;
    int _steps = 0;
};

class CommandServiceTest : public Testing::EngineFixture {
protected:
    // The service is built here and not taken from the builder, so that a test can choose the
    // capacity. The returned reference holds until the next MakeService or TearDown.
    CommandService& MakeService(int capacity = CommandService::CommandsCountLimit) {
        Load("");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _service = Make<CommandService>(*_builder, capacity);
        return *_service;
    }

    // Only makes the command; it reaches the history when the test passes it to Execute.
    Ref<JournalCommand> Add(const std::string& name) { return Make<JournalCommand>(name, Journal); }

    void TearDown() override {
        _service = nullptr;
        _builder = nullptr;
    }

    std::vector<std::string> Journal;

private:
    Ref<Builder::Core::Builder> _builder;
    Ref<CommandService> _service;
};

TEST_F(CommandServiceTest, UndoAndRedoWalkTheHistoryAndANewCommandDiscardsWhatWasUndone) {
    CommandService& service = MakeService();
    for (const char* name : {"a", "b", "c"}) {
        service.Execute(*Add(name));
    }
    // From a, b, c the two undos and one redo leave a and b done and c undone. The further undo
    // moves b across as well, so d has two commands to discard.
    service.Undo();
    service.Undo();
    service.Redo();
    EXPECT_EQ(1, service.GetRedoCount());
    EXPECT_EQ(2, service.GetUndoCount());
    service.Undo();
    Journal.clear();
    service.Execute(*Add("d"));
    // The one undone first is discarded first.
    EXPECT_EQ((std::vector<std::string>{"d.Execute", "c.FinalReverse", "b.FinalReverse"}), Journal);
    EXPECT_EQ(0, service.GetRedoCount());
    // With nothing left to redo this call changes nothing: a and d stay the two entries.
    service.Redo();
    EXPECT_EQ(2, service.GetUndoCount());
}

TEST_F(CommandServiceTest, TheOldestEntryFallsOffAFullStackWithItsFinalHookOnce) {
    CommandService& service = MakeService();
    EXPECT_EQ(200, service.GetStackCapacity());
    // The 201 commands are named 0 to 200, one more than the default capacity holds, so exactly
    // one entry, the first, has to go.
    for (int i = 0; i < 201; ++i) {
        service.Execute(*Add(std::to_string(i)));
    }
    EXPECT_EQ(200, service.GetUndoCount());
    EXPECT_EQ(1, std::ranges::count(Journal, "0.FinalExecute"));
    // Dropped as the 201st is pushed, after it ran.
    EXPECT_EQ("0.FinalExecute", Journal.back());
}

TEST_F(CommandServiceTest, ACapacityBelowOneGivesTheDefault) {
    for (const int capacity : {0, -5}) {
        EXPECT_EQ(200, MakeService(capacity).GetStackCapacity());
        Stop();
    }
}

TEST_F(CommandServiceTest, ClearRunsEveryFinalHookOnceRedoFirst) {
    CommandService& service = MakeService();
    service.Execute(*Add("a"));
    service.Execute(*Add("b"));
    service.Undo();
    Journal.clear();
    // The hook follows the side a command ended on: b was undone and gets FinalReverse, a is still
    // in effect and gets FinalExecute.
    service.Clear();
    EXPECT_EQ((std::vector<std::string>{"b.FinalReverse", "a.FinalExecute"}), Journal);
    EXPECT_EQ(0, service.GetUndoCount() + service.GetRedoCount());
}

TEST_F(CommandServiceTest, ARefusedCommandFailsByTypeNameAndLeavesTheHistoryAlone) {
    CommandService& service = MakeService();
    service.Execute(*Add("a"));
    service.Undo();
    const Ref<JournalCommand> refused = Add("x");
    refused->Executable = false;
    EXPECT_EQ("PlatformException: Cannot execute command of type JournalCommand",
              Testing::FailureOf([&] { service.Execute(*refused); }));
    // The undone "a" can still be redone, so the check that refuses a command has to come before
    // the redo entries are discarded.
    EXPECT_EQ(1, service.GetRedoCount());

    service.Redo();
    const Ref<JournalCommand> stuck = Add("y");
    stuck->Reversible = false;
    service.Execute(*stuck);
    EXPECT_EQ("PlatformException: Cannot reverse command of type JournalCommand",
              Testing::FailureOf([&] { service.Undo(); }));
    // The undo that failed still took y off the stack: a and y were two entries, now a alone is
    // left, and y did not move to the redo side.
    EXPECT_EQ(1, service.GetUndoCount());
    EXPECT_EQ(0, service.GetRedoCount());
}

TEST_F(CommandServiceTest, CompositeAndInvertWalkTheirItemsInTheRightOrder) {
    CommandService& service = MakeService();
    // A composite without items is still a command like others and becomes the last executed one.
    const Ref<CompositeCommand> empty = Make<CompositeCommand>();
    service.Execute(*empty);
    EXPECT_EQ(empty, service.GetLastExecutedCommand());

    const Ref<CompositeCommand> composite = Make<CompositeCommand>();
    composite->GetCommands().push_back(Add("a"));
    // Two inversions cancel out, so b runs forwards when the composite is executed.
    composite->GetCommands().push_back(Make<InvertCommand>(*Make<InvertCommand>(*Add("b"))));
    service.Execute(*composite);
    service.Undo();
    EXPECT_EQ((std::vector<std::string>{"a.Execute", "b.Execute", "b.Reverse", "a.Reverse"}), Journal);

    Journal.clear();
    const Ref<InvertCommand> inverted = Make<InvertCommand>(*Add("c"));
    service.Execute(*inverted);
    // The new command discards the undone composite, backwards; the inverted one's final hook is swapped too.
    service.Clear();
    EXPECT_EQ((std::vector<std::string>{"c.Reverse", "b.FinalReverse", "a.FinalReverse", "c.FinalReverse"}), Journal);
}

TEST_F(CommandServiceTest, AGestureOfManyUpdatesLeavesOneEntryAndAnAbortLeavesNone) {
    CommandService& service = MakeService();
    service.Execute(*Add("before"));
    StepArguments arguments;
    const Ref<JournalOperator> drag = Make<JournalOperator>(Journal);
    service.StartOperator(*drag);
    for (int i = 0; i < 5; ++i) {
        service.UpdateCurrentOperator(arguments);
    }
    // Each update gives up the step before it, so of five steps only step5 is left as the
    // gesture's single entry, next to "before". That is why step4 gets its FinalReverse once and
    // step5 is not reversed at all.
    service.FinishCurrentOperator();
    EXPECT_EQ(nullptr, service.GetCurrentOperator());
    EXPECT_EQ(2, service.GetUndoCount());
    EXPECT_EQ(0, service.GetRedoCount());
    EXPECT_EQ(1, std::ranges::count(Journal, "step4.FinalReverse"));
    EXPECT_EQ(0, std::ranges::count(Journal, "step5.Reverse"));

    const Ref<JournalOperator> aborted = Make<JournalOperator>(Journal);
    service.StartOperator(*aborted);
    service.UpdateCurrentOperator(arguments);
    service.UpdateCurrentOperator(arguments);
    Journal.clear();
    // An undo in the middle of a gesture does two things: it aborts the operator, which takes back
    // its pending step2, and then undoes the last finished entry, step5 of the first drag. Only
    // "before" remains.
    service.Undo();
    EXPECT_EQ((std::vector<std::string>{"Abort", "step2.Reverse", "step2.FinalReverse", "step5.Reverse"}), Journal);
    EXPECT_EQ(1, service.GetUndoCount());
}

} // namespace
