/*
 * Formats one error line for state machine misuse, using the demangled runtime type name of the
 * controller, or its raw name when demangling fails; the demangled buffer is malloc'd, hence the
 * std::free deleter.
 */
#include "core/state_machine/state_machine_controller.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/log.h"

namespace Velmora::state_machine_detail {

void LogError(const std::type_info& controller, const char* what, long long state) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(controller.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && readable ? readable.get() : controller.name();
    platform::Log::Error("[State Machine]: " + name + ": " + what + " (" + std::to_string(state) + ")");
}

}  // namespace Velmora::state_machine_detail
