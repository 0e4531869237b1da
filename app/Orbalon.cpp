// Program entry: the command line, the application with its title, the message box, the one main
// window, the message loop. --help, --version and a wrong command line are answered before the
// toolkit starts, so they need no display.

#include "app/Application.h"
#include "app/Main.h"
#include "app/ProgramArguments.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HeapReuse.h"
#include "platform/ProgramDir.h"
#include "platform/Shell.h"

#include <iostream>

int main(int argc, char** argv) {
    orbalon::KeepFreedMemoryForReuse();
    using orbalon::ProgramArguments;
    const ProgramArguments args =
        orbalon::ReadProgramArguments({argv + 1, argv + argc}, orbalon::WorkingFolder());
    switch (args.action) {
    case ProgramArguments::Action::Help:
        std::cout << orbalon::ProgramUsage();
        return 0;
    case ProgramArguments::Action::Version:
        std::cout << orbalon::ProgramVersion();
        return 0;
    case ProgramArguments::Action::Refuse:
        std::cerr << args.error << "\n";
        return 2;
    case ProgramArguments::Action::Run:
        break;
    }
    // The toolkit's own options were refused above: it sees the program name only.
    int toolkitArgc = 1;
    orbalon::TApplication app(toolkitArgc, argv);
    orbalon::QtMessageBox box;
    orbalon::SetMessageBoxView(&box);
    const orbalon::SystemClock clock;
    orbalon::TForm1 form(
        {clock, orbalon::SystemStarter()},
        orbalon::FindProgramFolders(orbalon::ThisProcessEnvironment(), args.collection));
    form.show();
    return app.exec();
}
