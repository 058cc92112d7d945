// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"
#include "platform/messagebox.h"

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    InstallMessageBoxHandler();
    app.InitInstance();
    return 0;
}
