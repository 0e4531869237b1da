// make-demo FOLDER: lays the demo collection beside the program in FOLDER.

#include "tools/make-demo/DemoLayout.h"

#include <exception>
#include <filesystem>
#include <iostream>

// Returns 0 when the demo is laid, 1 when laying it throws, and 2 for a wrong number of arguments,
// before anything is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-demo FOLDER\n"
                     "Lays the demo collection (mp3/, config.ini, texts.dat) into FOLDER.\n";
        return 2;
    }
    try {
        // Resolved against the current directory, so the success message can show the full path.
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        orbalon::demo::LayDemo(folder);
        std::cout << "Demo collection laid in " << folder.lexically_normal().string() << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make-demo: " << error.what() << "\n";
        return 1;
    }
}
