// Runs the real enhance-sim with bytes on its standard input, as a player's script would.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace enhance::testing {

struct ProgramRun {
  int exitStatus;  // -1 when it did not exit normally
  std::string output;
};

inline std::string readFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline bool fileEndsWith(const char* path, const std::string& suffix) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file.tellg();
  if (size < static_cast<std::streamoff>(suffix.size())) return false;
  std::string tail(suffix.size(), '\0');
  file.seekg(size - static_cast<std::streamoff>(suffix.size()));
  file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail == suffix;
}

// Everything a pipe brings until its writer closes it; closes it.
inline std::string readToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("read");
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

// This process's environment but for the locale, which is `locale` alone ("LANG=ja_JP.UTF-8"
// and the like; none: the C locale): the command line's encoding follows the locale, and what a
// test expects must not hang on the locale the tests are run in.
inline std::vector<std::string> environmentWithLocale(const std::vector<std::string>& locale) {
  std::vector<std::string> environment;
  // Compared as C strings: std::string's operations here trip GCC 12's -Wrestrict.
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, "LANG=", 5) != 0 && std::strncmp(*variable, "LC_", 3) != 0)
      environment.emplace_back(*variable);
  environment.insert(environment.end(), locale.begin(), locale.end());
  return environment;
}

// Starts the program with the given redirections (and destroys them), arguments and locale.
inline pid_t spawnSimulator(posix_spawn_file_actions_t& actions,
                            std::vector<std::string> arguments = {},
                            const std::vector<std::string>& locale = {}) {
  char program[] = ENHANCE_SIM_PROGRAM;
  std::vector<char*> argv = {program};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environmentWithLocale(locale);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + std::string(program));
  return pid;
}

// Input from a file (so a large input cannot block the test on a full pipe), output read from
// a pipe, as a script reading the program would; in `locale` (none: the C locale).
inline ProgramRun runSimulator(const std::string& input,
                               const std::vector<std::string>& locale = {}) {
  char inPath[] = "/tmp/enhance-sim-in-XXXXXX";
  const int inFd = mkstemp(inPath);
  if (inFd < 0) throw std::runtime_error("mkstemp");
  if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    throw std::runtime_error("write");
  close(inFd);
  int outPipe[2];
  if (pipe(outPipe) != 0) throw std::runtime_error("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, outPipe[1]);
  const pid_t pid = spawnSimulator(actions, {}, locale);
  close(outPipe[1]);

  const std::string output = readToEnd(outPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::remove(inPath);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct CommandLineRun {
  int exitStatus;  // -1 when it did not exit normally
  std::string output;
  std::string errors;
};

// The program with arguments and no input, in `locale` (none: the C locale); standard output
// read from a pipe, standard error from a file.
inline CommandLineRun runSimulatorWithArguments(std::vector<std::string> arguments,
                                                const std::vector<std::string>& locale = {}) {
  char errPath[] = "/tmp/enhance-sim-err-XXXXXX";
  const int errFd = mkstemp(errPath);
  if (errFd < 0) throw std::runtime_error("mkstemp");
  close(errFd);
  int outPipe[2];
  if (pipe(outPipe) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errPath, O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, outPipe[1]);
  const pid_t pid = spawnSimulator(actions, std::move(arguments), locale);
  close(outPipe[1]);
  const std::string output = readToEnd(outPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  CommandLineRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, readFile(errPath)};
  std::remove(errPath);
  return run;
}

// The peak resident memory of a running process since its exec, in KB; -1 if unreadable.
// (getrusage of a spawned child also counts the memory of the parent it was cloned from.)
inline long peakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct PausedRun {
  ProgramRun run;
  long peakResidentKb;  // when it had read all of `input`; -1 if it never got there
};

// Runs the program with `input` on a pipe. Once its output ends with `prompt` it has read
// everything and waits for more: its peak memory is taken then. `lastAnswer` ends the run.
inline PausedRun runSimulatorPausedAt(const std::string& input, const std::string& prompt,
                                      const std::string& lastAnswer) {
  int pipeFds[2];
  char outPath[] = "/tmp/enhance-sim-out-XXXXXX";
  const int outFd = mkstemp(outPath);
  if (outFd < 0 || pipe(pipeFds) != 0) throw std::runtime_error("mkstemp or pipe");
  close(outFd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, 1, outPath, O_WRONLY | O_TRUNC, 0);
  const pid_t pid = spawnSimulator(actions);
  close(pipeFds[0]);

  // A program that died early must fail the test, not kill it with SIGPIPE.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const auto writeAll = [&](const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(pipeFds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  };
  writeAll(input);

  long peak = -1;
  int status = 0;
  bool exited = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (fileEndsWith(outPath, prompt)) {
      peak = peakResidentKb(pid);
      break;
    }
    if ((exited = waitpid(pid, &status, WNOHANG) == pid)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  writeAll(lastAnswer);
  close(pipeFds[1]);
  if (!exited) waitpid(pid, &status, 0);
  sigaction(SIGPIPE, &previous, nullptr);

  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath)};
  std::remove(outPath);
  return {run, peak};
}

// Where a run's standard streams lead, for the runs that probe how failures are reported.
enum class Input { kFile, kDirectory, kClosed };
enum class Output { kFile, kDevFull, kClosed };

struct Redirections {
  std::string input;        // the file's bytes, for Input::kFile
  Input in = Input::kFile;  //
  Output out = Output::kFile;
  long fileSizeLimit = 0;  // bytes a file may grow to (as ulimit -f; SIGXFSZ ignored); 0: none
  std::vector<std::string> arguments;  // after the program's name
};

struct RedirectedRun {
  int exitStatus;      // -1 when it did not exit normally
  std::string output;  // what reached the file, for Output::kFile
  std::string errors;  // standard error
};

// Run in the C locale, whatever the tests run in.
inline RedirectedRun runRedirected(const Redirections& r) {
  char inPath[] = "/tmp/enhance-sim-in-XXXXXX";
  char outPath[] = "/tmp/enhance-sim-out-XXXXXX";
  char errPath[] = "/tmp/enhance-sim-err-XXXXXX";
  const int inFd = mkstemp(inPath);
  const int outFd = mkstemp(outPath);
  const int errFd = mkstemp(errPath);
  if (inFd < 0 || outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp");
  if (write(inFd, r.input.data(), r.input.size()) != static_cast<ssize_t>(r.input.size()))
    throw std::runtime_error("write");
  close(inFd);
  // Built before the fork: the child may only make async-signal-safe calls.
  std::string program = ENHANCE_SIM_PROGRAM;
  std::vector<std::string> arguments = r.arguments;
  std::vector<char*> argv = {program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environmentWithLocale({});
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = r.in == Input::kFile        ? open(inPath, O_RDONLY)
                   : r.in == Input::kDirectory ? open("/", O_RDONLY | O_DIRECTORY)
                                               : -1;
    if (in >= 0)
      dup2(in, 0);
    else
      close(0);
    if (r.out == Output::kFile)
      dup2(outFd, 1);
    else if (r.out == Output::kDevFull)
      dup2(open("/dev/full", O_WRONLY), 1);
    else
      close(1);
    dup2(errFd, 2);
    if (r.fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(r.fileSizeLimit),
                         static_cast<rlim_t>(r.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);
  int status = 0;
  waitpid(pid, &status, 0);
  RedirectedRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath),
                    readFile(errPath)};
  std::remove(inPath);
  std::remove(outPath);
  std::remove(errPath);
  return run;
}

}  // namespace enhance::testing
