// tessarin-batch: runs the search a settings file describes with no screen (see
// shell/batch_run.h); progress on standard error.
//   tessarin-batch SETTINGS                  the whole search, its report and JSON
//   tessarin-batch --shard I/N SETTINGS OUT  share I of N, its kept hypotheses to OUT
//   tessarin-batch --merge SETTINGS FILES... the shares merged, the report and JSON
// Built with Open MPI (TESSARIN_MPI), `mpirun -n N tessarin-batch SETTINGS` runs share I of N in
// process I and merges the shares in process 0, which writes what one process would write.
#include "platform/headless.h"
#include "shell/batch_run.h"
#include "platform/program_version.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef TESSARIN_MPI
// The C interface only: the C++ bindings live in a library of their own.
#define OMPI_SKIP_MPICXX 1
#define MPICH_SKIP_MPICXX 1
#include <mpi.h>

#include <climits>
#endif

namespace {

#ifdef TESSARIN_MPI

// True when an MPI launcher started this process (a plain start stays out of MPI).
bool started_by_mpirun() {
    return std::getenv("OMPI_COMM_WORLD_SIZE") != nullptr || std::getenv("PMIX_RANK") != nullptr ||
           std::getenv("PMI_RANK") != nullptr;
}

// The exchange of a shared search over MPI_COMM_WORLD: every process sends its status and the
// length of its text to process 0, then the text itself.
int mpi_exchange(bool ok, const std::string& offers, std::vector<std::string>& all,
                 std::string& error) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    const bool fits = offers.size() <= static_cast<std::size_t>(INT_MAX);
    long long head[2] = {ok && fits ? 0 : 1, fits ? static_cast<long long>(offers.size()) : 0};
    std::vector<long long> heads(rank == 0 ? 2 * static_cast<std::size_t>(size) : 2);
    MPI_Gather(head, 2, MPI_LONG_LONG, heads.data(), 2, MPI_LONG_LONG, 0, MPI_COMM_WORLD);
    if (rank != 0) {
        MPI_Send(offers.data(), static_cast<int>(head[1]), MPI_CHAR, 0, 1, MPI_COMM_WORLD);
        if (!fits) error = "the share is too large to be sent";
        return ok && fits ? 0 : 1;
    }
    all.assign(static_cast<std::size_t>(size), std::string());
    all[0] = offers;
    int failed = -1;
    for (int r = 1; r < size; ++r) {
        all[r].resize(static_cast<std::size_t>(heads[2 * r + 1]));
        MPI_Recv(all[r].data(), static_cast<int>(heads[2 * r + 1]), MPI_CHAR, r, 1, MPI_COMM_WORLD,
                 MPI_STATUS_IGNORE);
        if (heads[2 * r] != 0 && failed < 0) failed = r;
    }
    if (!ok || !fits) {
        if (!fits) error = "the share is too large to be sent";
        return 1;
    }
    if (failed >= 0) {
        error = "process " + std::to_string(failed) + " of " + std::to_string(size) +
                " failed (see its message)";
        return 1;
    }
    return 0;
}

// The search of settings shared out over the processes mpirun started.
int run_under_mpi(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    batch_settings s;
    std::string error;
    int st = batch_read_settings(argv[1], s, error);
    // Every process must have read the settings before any waits for the others.
    int worst = st;
    MPI_Allreduce(&st, &worst, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    if (worst != 0) {
        if (st != 0) std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        MPI_Finalize();
        return 2;
    }
    if (s.threads == 0) {
        // Every core of each machine, shared by the processes on it.
        MPI_Comm local;
        MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, rank, MPI_INFO_NULL, &local);
        int here = 1;
        MPI_Comm_size(local, &here);
        MPI_Comm_free(&local);
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        s.threads = std::max(1, cores / std::max(here, 1));
    }
    headless_start(""); // no keys: nothing interrupts the search
    st = batch_run_shared(s, rank, size, mpi_exchange, rank == 0, error);
    if (st != 0) std::fprintf(stderr, "tessarin-batch (process %d): %s\n", rank, error.c_str());
    MPI_Finalize();
    return st != 0 ? 1 : 0;
}

#else

// Built without Open MPI, a start by mpirun would run the whole search in every process.
bool started_by_mpirun() {
    const char* n = std::getenv("OMPI_COMM_WORLD_SIZE");
    return n != nullptr && std::atoi(n) > 1;
}

int run_under_mpi(int, char**) {
    std::fputs("tessarin-batch: this build has no Open MPI; run the shares with --shard and "
               "--merge\n",
               stderr);
    return 2;
}

#endif

} // namespace

static int usage() {
    std::fputs("usage: tessarin-batch SETTINGS\n"
               "       tessarin-batch --shard I/N SETTINGS OUT\n"
               "       tessarin-batch --merge SETTINGS FILES...\n",
               stderr);
    return 2;
}

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs("usage: tessarin-batch SETTINGS\n"
                   "       tessarin-batch --shard I/N SETTINGS OUT\n"
                   "       tessarin-batch --merge SETTINGS FILES...\n"
                   "Runs the search a settings file describes, with no screen, and writes its\n"
                   "report, JSON and CSV as the file names (see tessarin-batch(1)); --shard runs\n"
                   "share I of N and writes what it kept to OUT, --merge merges the shares.\n"
                   "--help shows this text; --version the version.\n",
                   stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("tessarin-batch %s\n", TESSARIN_VERSION);
        return 0;
    }
    if (argc < 2) return usage();
    const bool shard = std::strcmp(argv[1], "--shard") == 0;
    const bool merge = std::strcmp(argv[1], "--merge") == 0;
    int i = 0, n = 1;
    if (shard) {
        char extra = 0;
        if (argc != 5 || std::sscanf(argv[2], "%d/%d%c", &i, &n, &extra) != 2 || n < 1 || i < 0 ||
            i >= n)
            return usage();
    }
    if ((merge && argc < 4) || (!shard && !merge && argc != 2)) return usage();
    if (!shard && !merge && started_by_mpirun()) return run_under_mpi(argc, argv);
    const char* settings = shard ? argv[3] : merge ? argv[2] : argv[1];
    batch_settings s;
    std::string error;
    if (batch_read_settings(settings, s, error) != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 2;
    }
    headless_start(""); // no keys: nothing interrupts the search
    int st;
    if (shard)
        st = batch_shard(s, i, n, argv[4], true, error);
    else if (merge)
        st = batch_merge(s, std::vector<std::string>(argv + 3, argv + argc), error);
    else
        st = batch_run(s, true, error);
    if (st != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
