// The module's JavaScript interface: class Machine, with the methods of clWebMachine under their
// JavaScript names (lowerCamelCase), and the vectors and records it returns.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "web/bindings/web_machine.h"

namespace {

// The machine's 64 KiB as a Uint8Array over the module's memory; fetch it again after a load or
// anything that may grow the memory.
emscripten::val MemoryView(const clWebMachine& machine) {
    // Nothing is copied: the view is a pointer and a length over the module's heap, so the page
    // sees what the machine stores later without another call. A store through the view would go
    // round PokeByte.
    return emscripten::val(emscripten::typed_memory_view(clSimulator::kMemorySize, machine.Memory()));
}

// Embind binds a free function as a method when its first parameter is the class, so the page
// calls it with the base alone. The cast keeps the low 16 bits: 0x12000 becomes 0x2000.
void SetLoadVectorBase(clWebMachine& machine, int base) {
    machine.SetLoadVectorBase(static_cast<uint16_t>(base));
}

// Takes an int and narrows it here, so an address outside the 64 KiB wraps round instead of being
// refused: 0x10000 becomes 0x0000 and -1 becomes 0xFFFF.
void BeginRunTo(clWebMachine& machine, int address) {
    machine.BeginRunTo(static_cast<uint16_t>(address));
}

}  // namespace

// The block runs while the module starts, before the page can create a Machine. A type passed by
// value needs its own registration besides the method's: embind throws an unbound type error when
// a method is called whose argument or return type is not registered.
EMSCRIPTEN_BINDINGS(brontium) {
    using namespace emscripten;
    // A returned vector reaches JavaScript as a handle with size() and get(i), not as an array.
    // The caller must call delete() on it, or its C++ copy stays in the module's heap.
    register_vector<std::string>("StringVector");
    // A value object is copied field by field into a plain JavaScript object, so it needs no
    // delete(). The quoted names are what the page reads, whatever the C++ members are called.
    value_object<clWebAsmError>("AsmError")
        .field("line", &clWebAsmError::m_line)
        .field("column", &clWebAsmError::m_column)
        .field("message", &clWebAsmError::m_message)
        .field("text", &clWebAsmError::m_text);
    // LoadSource returns this vector, and an empty one means that the text assembled. Each get(i)
    // gives a plain AsmError copy, but the vector itself is still a handle to delete.
    register_vector<clWebAsmError>("AsmErrorVector");

    // Each object the page makes with new owns a whole C++ machine until the page calls delete()
    // on it. The quoted names are the contract with the page, so a renamed C++ method should keep
    // its string here. setLoadVectorBase, beginRunTo and memory lead to the free functions above.
    class_<clWebMachine>("Machine")
        .constructor<>()
        .function("setLoadVectorBase", &SetLoadVectorBase)
        .function("loadSource", &clWebMachine::LoadSource)
        .function("loadHex", &clWebMachine::LoadHex)
        .function("setRecording", &clWebMachine::SetRecording)
        .function("reset", &clWebMachine::Reset)
        .function("step", &clWebMachine::Step)
        .function("stepBack", &clWebMachine::StepBack)
        .function("stepsBack", &clWebMachine::StepsBack)
        .function("beginRun", &clWebMachine::BeginRun)
        .function("beginSteps", &clWebMachine::BeginSteps)
        .function("beginStepOver", &clWebMachine::BeginStepOver)
        .function("beginStepOut", &clWebMachine::BeginStepOut)
        .function("beginRunTo", &BeginRunTo)
        .function("runSlice", &clWebMachine::RunSlice)
        .function("endRun", &clWebMachine::EndRun)
        .function("halt", &clWebMachine::Halt)
        .function("running", &clWebMachine::Running)
        .function("setStopReason", &clWebMachine::SetStopReason)
        .function("desktopStopText", &clWebMachine::DesktopStopText)
        .function("runnerStopText", &clWebMachine::RunnerStopText)
        .function("register", &clWebMachine::Register)
        .function("registerName", &clWebMachine::RegisterName)
        .function("registerText", &clWebMachine::RegisterText)
        .function("setRegister", &clWebMachine::SetRegister)
        .function("setFlag", &clWebMachine::SetFlag)
        .function("pokeByte", &clWebMachine::PokeByte)
        .function("peekByte", &clWebMachine::PeekByte)
        .function("memory", &MemoryView)
        .function("dataLine", &clWebMachine::DataLine)
        .function("listingCount", &clWebMachine::ListingCount)
        .function("listingText", &clWebMachine::ListingText)
        .function("listingAddress", &clWebMachine::ListingAddress)
        .function("lineAt", &clWebMachine::LineAt)
        .function("sourceLineOf", &clWebMachine::SourceLineOf)
        .function("addressOfSourceLine", &clWebMachine::AddressOfSourceLine)
        .function("traceCount", &clWebMachine::TraceCount)
        .function("traceTotal", &clWebMachine::TraceTotal)
        .function("traceEntry", &clWebMachine::TraceEntry)
        .function("captureTrace", &clWebMachine::CaptureTrace)
        .function("takeTrace", &clWebMachine::TakeTrace)
        .function("takeMessages", &clWebMachine::TakeMessages)
        .function("breakpoint", &clWebMachine::Breakpoint)
        .function("toggleBreakpoint", &clWebMachine::ToggleBreakpoint)
        .function("clearBreakpoints", &clWebMachine::ClearBreakpoints)
        .function("addWatchpoint", &clWebMachine::AddWatchpoint)
        .function("addCondition", &clWebMachine::AddCondition)
        .function("stopTexts", &clWebMachine::StopTexts)
        .function("removeStop", &clWebMachine::RemoveStop)
        .function("setBreakOnAccess", &clWebMachine::SetBreakOnAccess)
        .function("breakOnAccess", &clWebMachine::BreakOnAccess)
        .function("selectJoystick", &clWebMachine::SelectJoystick)
        .function("toggleSwitch", &clWebMachine::ToggleSwitch)
        .function("joystick", &clWebMachine::Joystick)
        .function("input", &clWebMachine::Input)
        .function("setInput", &clWebMachine::SetInput)
        .function("peripheralTexts", &clWebMachine::PeripheralTexts)
        .function("instructionCount", &clWebMachine::InstructionCount)
        .function("cycleCount", &clWebMachine::CycleCount)
        .function("execCount", &clWebMachine::ExecCount)
        .function("clearStats", &clWebMachine::ClearStats)
        .function("finalStateLine", &clWebMachine::FinalStateLine)
        .function("statsText", &clWebMachine::StatsText)
        .function("programName", &clWebMachine::ProgramName)
        .function("nameValue", &clWebMachine::NameValue)
        .function("nameError", &clWebMachine::NameError);
}
