/* A library that must never be loaded, built under the name of a library the program links
 * (libQt6Core.so.6) into the folder the program starts in. Only a library search path that
 * reaches the current directory finds it there; loaded, it says so and ends the process.
 */
#include <unistd.h>

__attribute__((constructor)) static void decoy_loaded(void)
{
    static const char message[] = "decoy library loaded from the start directory\n";
    if (write(STDERR_FILENO, message, sizeof message - 1) < 0)
        _exit(87);
    _exit(86);
}
