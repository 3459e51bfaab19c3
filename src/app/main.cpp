/*
 * Hands the command line to mdlMain::Main and returns its exit code.
 */
#include "shell/mdlMain.h"

int main(int argc, char **argv)
{
    return mdlMain::Main(argc, argv);
}
