#pragma once
// The MPI runner's calls to MPI. A collective call that fails ends the whole
// run with MPI_Abort: the ranks still inside it would otherwise wait for ever.
#include <mpi.h>
#include <string>
#include <vector>

// The words MPI has for an error code.
std::string MpiError(int code);

// Unless `code` is MPI_SUCCESS: one line naming this rank and the call, then
// MPI_Abort of every rank with status 1.
void MustSucceed(int code, const char* call);

// Every rank's text, in rank order, on rank 0 (empty on the other ranks).
std::vector<std::string> GatherText(const std::string& text);

// Test hook: with VARNISK_MPI_FAIL=CALL:RANK:N in the environment, rank RANK's
// N-th call (from 1) named CALL ("fetch" or "gather") fails as if MPI had refused it.
bool InjectedFailure(const char* call);
