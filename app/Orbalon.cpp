// Program entry: the application with its title, the message box, the one main window, the
// message loop.

#include "app/Application.h"
#include "app/Main.h"
#include "platform/Clock.h"
#include "platform/Shell.h"

int main(int argc, char** argv) {
    orbalon::TApplication app(argc, argv);
    orbalon::QtMessageBox box;
    orbalon::SetMessageBoxView(&box);
    const orbalon::SystemClock clock;
    orbalon::TForm1 form({clock, orbalon::SystemStarter()});
    form.show();
    return app.exec();
}
