// libFuzzer target: the command line, with the fuzzer's bytes as its arguments, one a line.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simulator/command_line/command_line.h"
#include "support/fake_pass_environment.h"

namespace {

// A pass on threads runs whole chunks of millions of attempts before it can stop: the fuzzer
// leaves those to the tests and keeps to one.
constexpr long kMaxThreads = 1;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "command line fuzzer: %s\n", what);
  std::abort();
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Each input runs in a fresh directory of its own, removed afterwards with the --report page it
// may have written there (its name has no slash).
class WorkDirectory {
 public:
  WorkDirectory() {
    require(getcwd(home_, sizeof home_) && mkdtemp(path_) && chdir(path_) == 0,
            "cannot make a work directory");
  }
  ~WorkDirectory() {
    DIR* directory = opendir(".");
    require(directory, "cannot read the work directory");
    while (const dirent* entry = readdir(directory))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        unlink(entry->d_name);
    closedir(directory);
    require(chdir(home_) == 0 && rmdir(path_) == 0, "cannot remove the work directory");
  }

 private:
  char home_[4096];
  char path_[32] = "/tmp/command_line_fuzzer.XXXXXX";
};

// Inputs the fuzzer leaves alone: a path that could reach outside the work directory, a rules
// file (it would read whatever the fuzzer names; the rules file has a fuzzer of its own), and
// more than one thread. --rules may be abbreviated to --ru, --threads to --th.
bool worthRunning(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].find('/') != std::string::npos) return false;
    if (startsWith(args[i], "--ru")) return false;
    if (!startsWith(args[i], "--th")) continue;
    const size_t equals = args[i].find('=');
    const char* value = equals != std::string::npos ? args[i].c_str() + equals + 1
                        : i + 1 < args.size()       ? args[i + 1].c_str()
                                                    : "";
    if (std::strtol(value, nullptr, 10) > kMaxThreads) return false;
  }
  return true;
}

bool contains(const std::string& s, const char* needle) {
  return s.find(needle) != std::string::npos;
}

std::string contentsOf(FILE* stream, char*& buffer, size_t& size) {
  std::fclose(stream);
  std::string contents(buffer, size);
  std::free(buffer);
  return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"enhance-sim"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  if (!worthRunning(args)) return 0;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // With --threads alone the dialogue runs, on an input that ends at once.
  FILE* in = std::fopen("/dev/null", "r");
  char *outBuffer = nullptr, *errBuffer = nullptr;
  size_t outSize = 0, errSize = 0;
  FILE* out = open_memstream(&outBuffer, &outSize);
  FILE* err = open_memstream(&errBuffer, &errSize);
  require(in && out && err, "cannot open the streams");

  // A call after every set and a stop after four: a pass of 2^53 sets must not be run here.
  enhance::testing::FakePassEnvironment environment(
      {.seeds = {20261213}, .attemptsPerProgressCall = 1, .stopAfterSets = 4});
  int status = 0;
  {
    const WorkDirectory directory;
    status = enhance::runCommandLine(
        static_cast<int>(args.size()), argv.data(),
        {in, {out, enhance::TextEncoding::Utf8}, {err, enhance::TextEncoding::Utf8}, environment,
         environment});
  }
  std::fclose(in);
  const std::string output = contentsOf(out, outBuffer, outSize);
  const std::string errors = contentsOf(err, errBuffer, errSize);

  const char* hint = "使い方は enhance-sim --help で表示されます\n";
  switch (status) {
    case 0:
      require(errors.empty(), "status 0 with a message");
      break;
    case 1:
      require(contains(errors, "レポートを書き出せません"), "status 1 but not for the page");
      break;
    case 2:
      // One line naming the fault, the hint, and nothing else done.
      require(output.empty(), "a bad command line printed a report");
      require(environment.seedsAsked == 0 && environment.passesStarted() == 0,
              "a bad command line ran a pass");
      require(startsWith(errors, "enhance-sim: ") &&
                  errors.compare(errors.find('\n') + 1, std::string::npos, hint) == 0,
              "a bad command line was not one line and the hint");
      break;
    default:
      require(false, "an exit status other than 0, 1 or 2");
  }
  require(!contains(output, "nan") && !contains(output, "inf"),
          "a number that is not finite was printed");
  return 0;
}
