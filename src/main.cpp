#include "app/run.h"

int main(int argc, char** argv) {
    return harlune::run(argc, argv);
}
