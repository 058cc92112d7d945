// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    app.InitInstance();
    return 0;
}
