/* wine_drive: maps a drive letter of the Wine prefix to a folder the way winecfg does,
 * through Wine's mount manager. Unlike a bare symlink in dosdevices, the letter then shows
 * at once in GetLogicalDrives of every running program, with the given drive type.
 *
 * Usage: wine_drive.exe LETTER TYPE [UNIX_FOLDER]
 *   TYPE is a GetDriveTypeA value: 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk;
 *   1 (no root folder) takes the letter away again.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <winioctl.h>

/* Wine's own extension of the mount manager's control codes (include/ddk/mountmgr.h). */
#define WINE_MOUNTMGR_TYPE ((ULONG)'m')
#define IOCTL_MOUNTMGR_DEFINE_UNIX_DRIVE \
    CTL_CODE(WINE_MOUNTMGR_TYPE, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS)

/* The request as Wine 8 reads it; the folder's path follows it. */
struct unix_drive
{
    ULONG size;
    ULONG type;
    ULONG fs_type;
    DWORD serial;
    ULONGLONG unix_dev;
    WCHAR letter;
    USHORT mount_point_offset;
    USHORT device_offset;
    USHORT label_offset;
};

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || strlen(argv[1]) < 1 || atoi(argv[2]) < 1 || atoi(argv[2]) > 6)
    {
        fprintf(stderr, "usage: wine_drive LETTER TYPE [UNIX_FOLDER]\n");
        return 2;
    }
    const char *folder = argc == 4 ? argv[3] : NULL;
    size_t length = folder ? strlen(folder) + 1 : 0;
    size_t size = sizeof(struct unix_drive) + length;
    if (size > 0xffff)
    {
        fprintf(stderr, "wine_drive: folder path too long\n");
        return 2;
    }
    struct unix_drive *request = calloc(1, size);
    if (!request)
    {
        fprintf(stderr, "wine_drive: out of memory\n");
        return 1;
    }
    request->size = (ULONG)size;
    request->type = (ULONG)atoi(argv[2]);
    request->letter = (WCHAR)(unsigned char)argv[1][0];
    if (folder)
    {
        request->mount_point_offset = sizeof(struct unix_drive);
        memcpy((char *)request + sizeof(struct unix_drive), folder, length);
    }

    HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (manager == INVALID_HANDLE_VALUE)
    {
        fprintf(stderr, "wine_drive: cannot open the mount manager (error %lu)\n", GetLastError());
        free(request);
        return 1;
    }
    DWORD returned = 0;
    BOOL done = DeviceIoControl(manager, IOCTL_MOUNTMGR_DEFINE_UNIX_DRIVE, request, (DWORD)size, NULL, 0,
                                &returned, NULL);
    DWORD error = done ? 0 : GetLastError();
    CloseHandle(manager);
    free(request);
    if (!done)
    {
        fprintf(stderr, "wine_drive: the mount manager refused %c: (error %lu)\n", argv[1][0], error);
        return 1;
    }
    return 0;
}
