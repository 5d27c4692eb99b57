/*
 * Hands the command line to TavelinApp and returns its exit code.
 */
#include "app/TavelinApp.h"

int main(int argc, char** argv)
{
    return TavelinApp::main(argc, argv);
}
