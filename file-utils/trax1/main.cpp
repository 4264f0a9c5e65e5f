// trax1 on the terminal: the DOS view of the Linux drives and the text console over standard
// input and output, through the runner both utilities share.
#include "file-utils/runner.h"
#include "file-utils/trax1/trax1.h"

int main(int argc, char** argv) { return fileutils::runUtility(argc, argv, trax1::program()); }
