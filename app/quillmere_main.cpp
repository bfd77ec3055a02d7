// Process entry: hands the command line to the System, as the Windows entry function would.
#include "app/MivoAppBase.h"
#include "base/System.h"
#include "platform/MessageBox.h"

#include <string>

int main(int argc, char** argv)
{
    int boxExitCode = 0;
    if (Mivo::Platform::RunMessageBoxProcess(argc, argv, boxExitCode))
        return boxExitCode;
    // Windows hands the entry function the arguments as one raw line, without the program name.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    // The whole line, program first, is what the application's own switch parsing reads.
    std::string program = argc > 0 ? argv[0] : "quillmere";
    if (program.find(' ') != std::string::npos)
        program = "\"" + program + "\"";
    Mivo::SetProcessCommandLine(commandLine.empty() ? program : program + " " + commandLine);

    char* args[] = {&commandLine[0], nullptr};
    return Mivo::RunSystemMain(1, args, 0);
}
