// Process entry: hands control to the application object.
#include "dialogs/clFirstPlayerDialog.h"
#include "library/core/clApplication.h"

int main(int argc, char** argv)
{
    InstallFirstPlayerDialog();
    return gApplication.Main(argc, argv);
}
