/*
 * Ends the whole run when a checked MPI call fails, and collects one text per rank on rank 0.
 * GatherText first gathers the lengths, lays the texts end to end in one buffer by the offsets
 * these give, then cuts the buffer back into strings.
 */
#include "tools/mpiCalls.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string MpiError(int code) {
  char words[MPI_MAX_ERROR_STRING];
  int length = 0;
  if (MPI_Error_string(code, words, &length) != MPI_SUCCESS) return "MPI error " + std::to_string(code);
  return std::string(words, static_cast<size_t>(length));
}

namespace {
int Rank() {
  int rank = -1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}
}  // namespace

void MustSucceed(int code, const char* call) {
  if (code == MPI_SUCCESS) return;
  std::fprintf(stderr, "varnisk-sim-mpi: rank %d: %s failed (%s): the run stops without a summary\n", Rank(), call,
               MpiError(code).c_str());
  std::fflush(stderr);
  MPI_Abort(MPI_COMM_WORLD, 1);
  std::_Exit(1);  // MPI_Abort does not return; should it, this rank stops anyway
}

std::vector<std::string> GatherText(const std::string& text) {
  int rank = 0, size = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  if (text.size() > INT_MAX) MustSucceed(MPI_ERR_COUNT, "sending its part");
  const int length = static_cast<int>(text.size());
  // Only rank 0 receives: elsewhere both vectors stay empty, the loops do nothing and the result
  // is empty.
  std::vector<int> lengths(rank == 0 ? size : 0), offsets(rank == 0 ? size : 0);
  // An injected failure skips the real call on this rank; MustSucceed then aborts the ranks
  // waiting in it.
  const int gathered = InjectedFailure("gather")
                           ? MPI_ERR_OTHER
                           : MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  MustSucceed(gathered, "MPI_Gather");
  size_t total = 0;
  for (int r = 0; r < static_cast<int>(lengths.size()); ++r) {
    // Lengths 5, 0 and 3 give offsets 0, 5 and 5 and a total of 8. The check after each addition
    // keeps the next cast within int.
    offsets[r] = static_cast<int>(total);
    total += static_cast<size_t>(lengths[r]);
    if (total > INT_MAX) MustSucceed(MPI_ERR_COUNT, "gathering the ranks' parts");
  }
  std::string all(total, '\0');
  MustSucceed(MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR, 0,
                          MPI_COMM_WORLD),
              "MPI_Gatherv");
  std::vector<std::string> texts;
  texts.reserve(lengths.size());
  for (size_t r = 0; r < lengths.size(); ++r) texts.push_back(all.substr(offsets[r], lengths[r]));
  return texts;
}

bool InjectedFailure(const char* call) {
  static const char* const hook = std::getenv("VARNISK_MPI_FAIL");
  if (!hook) return false;
  char name[16] = {};
  int rank = -1;
  long nth = 0;
  if (std::sscanf(hook, "%15[a-z]:%d:%ld", name, &rank, &nth) != 3 || std::strcmp(name, call) != 0 || rank != Rank())
    return false;
  // Counts only calls that matched name and rank: with gather:2:3, rank 2 fails its third gather
  // and no other.
  static long calls = 0;  // the hook names one kind of call
  return ++calls == nth;
}
