// Runs the real enhance-sim with its output on a pseudo-terminal, as a player's console.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace enhance::testing {

enum class Sink { kTerminal, kFile };

struct TerminalSession {
  std::string input;  // standard input, from a file
  Sink out;           // standard output
  Sink err;           // standard error; with `out` on the terminal too, they share it
  std::vector<std::string> environment;  // all of it: the locale variables under test
  std::string stopOnceShown;    // if set, the program is killed once the terminal shows this
  double timeLimit;             // seconds; then the program is killed
  int stopSignal = SIGKILL;     // what stops it; the terminal is then read to the end
  int columns = 0;              // the terminal's width; 0 leaves the pty's default
  std::string resizeOnceShown;  // if set, the width becomes resizedColumns once this shows
  int resizedColumns = 0;
};

// A session with the common fields; the rest keep their defaults.
inline TerminalSession terminalSession(std::string input, Sink out, Sink err,
                                       std::vector<std::string> environment,
                                       std::string stopOnceShown, double timeLimit) {
  TerminalSession session;
  session.input = std::move(input);
  session.out = out;
  session.err = err;
  session.environment = std::move(environment);
  session.stopOnceShown = std::move(stopOnceShown);
  session.timeLimit = timeLimit;
  return session;
}

struct TerminalRun {
  int exitStatus;        // -1 when it did not exit by itself
  bool killed;           // by stopOnceShown or the time limit
  double seconds;        // from start to exit or kill
  std::string terminal;  // the bytes the terminal received
  std::string file;      // the bytes written to the file sink
  int signal;            // the signal that ended it, 0 if none did
};

inline TerminalRun runOnTerminal(const TerminalSession& session) {
  char inPath[] = "/tmp/enhance-sim-in-XXXXXX";
  char filePath[] = "/tmp/enhance-sim-sink-XXXXXX";
  const int inFd = mkstemp(inPath);
  const int fileFd = mkstemp(filePath);
  if (inFd < 0 || fileFd < 0) throw std::runtime_error("mkstemp");
  if (write(inFd, session.input.data(), session.input.size()) !=
      static_cast<ssize_t>(session.input.size()))
    throw std::runtime_error("write");
  close(inFd);
  close(fileFd);

  // A terminal that passes the program's bytes through untouched ("\n" stays "\n").
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = static_cast<unsigned short>(session.columns);
  if (openpty(&master, &slave, nullptr, nullptr, session.columns ? &size : nullptr) != 0)
    throw std::runtime_error("pty");
  termios modes{};
  tcgetattr(slave, &modes);
  modes.c_oflag &= ~OPOST;
  tcsetattr(slave, TCSANOW, &modes);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
  const auto route = [&](int fd, Sink sink) {
    if (sink == Sink::kTerminal)
      posix_spawn_file_actions_adddup2(&actions, slave, fd);
    else
      posix_spawn_file_actions_addopen(&actions, fd, filePath, O_WRONLY | O_APPEND, 0);
  };
  route(1, session.out);
  route(2, session.err);
  std::vector<char*> env;
  std::vector<std::string> envCopy = session.environment;
  for (std::string& entry : envCopy) env.push_back(entry.data());
  env.push_back(nullptr);
  char program[] = ENHANCE_SIM_PROGRAM;
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(slave);
  if (rc != 0) throw std::runtime_error("cannot start " + std::string(program));

  // Read until the program closes the terminal (EIO), shows what was awaited, or runs out of
  // time.
  TerminalRun run{-1, false, 0.0, "", "", 0};
  bool resized = false;
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (;;) {
    if (!run.killed && (elapsed() > session.timeLimit ||
                        (!session.stopOnceShown.empty() &&
                         run.terminal.find(session.stopOnceShown) != std::string::npos))) {
      kill(pid, session.stopSignal);
      run.killed = true;
      if (session.stopSignal == SIGKILL) break;
    }
    if (!resized && !session.resizeOnceShown.empty() &&
        run.terminal.find(session.resizeOnceShown) != std::string::npos) {
      size.ws_col = static_cast<unsigned short>(session.resizedColumns);
      ioctl(master, TIOCSWINSZ, &size);
      resized = true;
    }
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    run.terminal.append(buffer, n);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.seconds = elapsed();
  close(master);
  if (!run.killed && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);

  std::ifstream file(filePath, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  run.file = bytes.str();
  std::remove(inPath);
  std::remove(filePath);
  return run;
}

}  // namespace enhance::testing
