// qm-data: generates the game's data folder (Game.pak and Game_en.pak) and the tests' pack (GameTest.pak)
// from code.
//   qm-data OUTDIR | qm-data --loose OUTDIR
#include <cstdio>
#include <string>

#include "base/TextUtils.h"
#include "tools/qm-data/DataFolder.h"
#include "tools/qm-data/GameData.h"

namespace {

// Reads the command line, has BuildGameData fill one DataFolder, then writes that folder out as
// paks and, with --loose, as plain files too. Each step runs only when the one before it
// succeeded, and the first failure ends the run with its reason on stderr. The exit code is 0 when
// done, 1 for a failed step and 2 for a wrong command line.
int Usage()
{
    std::fprintf(stderr,
                 "usage: qm-data OUTDIR           write OUTDIR/Game.pak, OUTDIR/Game_en.pak and OUTDIR/GameTest.pak\n"
                 "       qm-data --loose OUTDIR   also write the files to OUTDIR/Game/, OUTDIR/Game_en/ and\n"
                 "                                OUTDIR/GameTest/\n");
    return 2;
}

int Error(const std::string& text)
{
    std::fprintf(stderr, "qm-data: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool loose = false;
    std::string outDir;
    // The option and the folder may come in either order. A second folder or an unknown argument
    // starting with '-' ends in the usage text.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--loose")
            loose = true;
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else if (outDir.empty())
            outDir = arg;
        else
            return Usage();
    }
    if (outDir.empty())
        return Usage();

    Mivo::DataGen::DataFolder data;
    std::string error;
    if (!Mivo::DataGen::BuildGameData(data, &error))
        return Error(error);
    const std::wstring folder = Mivo::UTF8ToWString(outDir);
    if (!data.WritePaks(folder, &error))
        return Error(error);
    if (loose && !data.WriteLoose(folder, &error))
        return Error(error);
    return 0;
}
