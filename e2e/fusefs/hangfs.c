/* hangfs: an empty FUSE filesystem that stands in for a network drive which stops
 * answering. It is steered through files in a control directory:
 *
 *   hang        while it exists, statfs requests block (the caller waits in the kernel)
 *   hang-all    while it exists, every request blocks, as with a dead daemon
 *   bavail      free 4096-byte blocks to report (default 2560: 10 MiB)
 *   blocked     written by hangfs: how many requests are blocked right now
 *   statfs      written by hangfs: how many statfs requests have arrived
 *
 * Usage: hangfs CONTROL_DIR MOUNT_POINT [SOURCE]  (stays in the foreground; ends on SIGTERM)
 */
#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <limits.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static char control_dir[PATH_MAX];
static atomic_int blocked_requests;
static atomic_long statfs_requests;

static void control_path(char *out, size_t size, const char *name)
{
    snprintf(out, size, "%s/%s", control_dir, name);
}

static int control_exists(const char *name)
{
    char path[PATH_MAX + 32];
    control_path(path, sizeof path, name);
    return access(path, F_OK) == 0;
}

static long control_number(const char *name, long fallback)
{
    char path[PATH_MAX + 32];
    control_path(path, sizeof path, name);
    FILE *file = fopen(path, "r");
    if (file == NULL)
        return fallback;
    long value = fallback;
    if (fscanf(file, "%ld", &value) != 1)
        value = fallback;
    fclose(file);
    return value;
}

/* Written through a temporary file and a rename, so that readers never see half a number. */
static void control_write(const char *name, long value)
{
    char path[PATH_MAX + 32];
    char temporary[PATH_MAX + 48];
    control_path(path, sizeof path, name);
    snprintf(temporary, sizeof temporary, "%s.%ld.tmp", path, (long)gettid());
    FILE *file = fopen(temporary, "w");
    if (file == NULL)
        return;
    fprintf(file, "%ld\n", value);
    fclose(file);
    rename(temporary, path);
}

static int session_ended(void)
{
    struct fuse_context *context = fuse_get_context();
    return context != NULL && context->fuse != NULL && fuse_session_exited(fuse_get_session(context->fuse));
}

static int hung(int is_statfs)
{
    return control_exists("hang-all") || (is_statfs && control_exists("hang"));
}

/* Holds the request for as long as the control files say, polling every 20 ms. */
static void wait_while_hung(int is_statfs)
{
    if (!hung(is_statfs))
        return;
    control_write("blocked", atomic_fetch_add(&blocked_requests, 1) + 1);
    const struct timespec pause = {0, 20 * 1000 * 1000};
    while (hung(is_statfs) && !session_ended())
        nanosleep(&pause, NULL);
    control_write("blocked", atomic_fetch_sub(&blocked_requests, 1) - 1);
}

static int hangfs_getattr(const char *path, struct stat *st, struct fuse_file_info *info)
{
    (void)info;
    wait_while_hung(0);
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    memset(st, 0, sizeof *st);
    st->st_mode = S_IFDIR | 0755;
    st->st_nlink = 2;
    st->st_uid = getuid();
    st->st_gid = getgid();
    return 0;
}

static int hangfs_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset
        , struct fuse_file_info *info, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)info;
    (void)flags;
    wait_while_hung(0);
    if (strcmp(path, "/") != 0)
        return -ENOENT;
    fill(buffer, ".", NULL, 0, 0);
    fill(buffer, "..", NULL, 0, 0);
    return 0;
}

static int hangfs_statfs(const char *path, struct statvfs *st)
{
    (void)path;
    control_write("statfs", atomic_fetch_add(&statfs_requests, 1) + 1);
    wait_while_hung(1);
    const long available = control_number("bavail", 2560);
    memset(st, 0, sizeof *st);
    st->f_bsize = 4096;
    st->f_frsize = 4096;
    st->f_blocks = (fsblkcnt_t)(available > 25600 ? available : 25600);
    st->f_bfree = (fsblkcnt_t)available;
    st->f_bavail = (fsblkcnt_t)available;
    st->f_files = 1000;
    st->f_ffree = 999;
    st->f_favail = 999;
    st->f_namemax = 255;
    return 0;
}

static const struct fuse_operations operations = {
    .getattr = hangfs_getattr,
    .readdir = hangfs_readdir,
    .statfs = hangfs_statfs,
};

int main(int argc, char *argv[])
{
    if (argc != 3 && argc != 4)
    {
        fprintf(stderr, "usage: %s CONTROL_DIR MOUNT_POINT [SOURCE]\n", argv[0]);
        return 2;
    }
    if (realpath(argv[1], control_dir) == NULL)
    {
        perror(argv[1]);
        return 2;
    }
    /* The source the mount table shows, e.g. /dev/sr0 to stand in for a CD-ROM drive. */
    char options[PATH_MAX + 32];
    snprintf(options, sizeof options, "fsname=%s,subtype=hangfs", argc == 4 ? argv[3] : "hangfs");
    char *fuse_argv[] = {argv[0], "-f", "-o", options, argv[2], NULL};
    return fuse_main(5, fuse_argv, &operations, NULL);
}
