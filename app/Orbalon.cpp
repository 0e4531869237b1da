// Program entry: the application with its title, the one main window, the message loop.

#include "app/Application.h"
#include "app/Main.h"

int main(int argc, char** argv) {
    orbalon::TApplication app(argc, argv);
    orbalon::InstallQtMessageBox();
    orbalon::TForm1 form;
    form.show();
    return app.exec();
}
