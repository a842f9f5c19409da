// The games layer's side of the shell's hooks: the factory table with one row per family, the
// layout reader of the preview and the layout-file adder of a launch by file.
#pragma once

#include "shell/clGameFactory.h"

#include <vector>

class clLayout;
struct clLayoutShape;

// The rows of every family the program has.
std::vector<clGameFactory> GameFactoryTable();
// What the preview draws of a loaded board: its extent and every tile's place.
void ShapeOfBoard(clLayout& board, clLayoutShape* shape);
// Installs the table, the shell services of the program with each family's own hooks, and the
// two layout hooks into the shell.
void InstallGameFactories();
