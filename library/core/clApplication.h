// The application object: its Main is the program's real entry.
#pragma once

class clApplication {
public:
    int Main(int argc, char** argv);
};

extern clApplication gApplication;
