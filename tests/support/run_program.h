// Runs the real enhance-sim with bytes on its standard input, as a player's script would.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace enhance::testing {

struct ProgramRun {
  int exitStatus;  // -1 when it did not exit normally
  std::string output;
};

inline ProgramRun runSimulator(const std::string& input) {
  char inPath[] = "/tmp/enhance-sim-in-XXXXXX";
  char outPath[] = "/tmp/enhance-sim-out-XXXXXX";
  const int inFd = mkstemp(inPath);
  const int outFd = mkstemp(outPath);
  if (inFd < 0 || outFd < 0) throw std::runtime_error("mkstemp");
  if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    throw std::runtime_error("write");
  close(inFd);
  close(outFd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath, O_WRONLY | O_TRUNC, 0);
  char program[] = ENHANCE_SIM_PATH;
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + std::string(program));
  int status = 0;
  waitpid(pid, &status, 0);

  std::ifstream out(outPath, std::ios::binary);
  std::stringstream bytes;
  bytes << out.rdbuf();
  std::remove(inPath);
  std::remove(outPath);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, bytes.str()};
}

}  // namespace enhance::testing
