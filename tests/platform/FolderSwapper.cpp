// Run by the trusted-program tests as another user: exchanges two folders (renameat2 with
// RENAME_EXCHANGE) as fast as it can until the stop file exists, then writes how many exchanges
// took place to the count file. Usage: FolderSwapper A B STOP COUNT

#include <cstdio>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    long exchanges = 0;
    while (::access(argv[3], F_OK) != 0) {
        if (::renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) == 0)
            ++exchanges;
    }
    FILE* out = std::fopen(argv[4], "w");
    if (out == nullptr)
        return 2;
    std::fprintf(out, "%ld\n", exchanges);
    return std::fclose(out) == 0 ? 0 : 2;
}
