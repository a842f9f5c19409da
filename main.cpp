// Process entry: hands control to the application object.
#include "library/core/clApplication.h"

int main(int argc, char** argv)
{
    return gApplication.Main(argc, argv);
}
