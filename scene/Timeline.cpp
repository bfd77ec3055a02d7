// NamedFrame: the command codes of a named frame's texts.
#include "scene/Timeline.h"

namespace Mivo {

void NamedFrame::SetCommand(const std::string& text)
{
    static const char* const kCommands[] = {"play", "stop", "goto", "gotoandplay", "gotoandstop"};
    for (int code = CommandPlay; code <= CommandGotoAndStop; ++code) {
        if (text == kCommands[code]) {
            mCommand = code;
            return;
        }
    }
}

} // namespace Mivo
