// The command line run in-process on given arguments and input, with a fake environment whose
// every pass takes one seed: what it printed and what it asked of the environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/command_line/command_line.h"
#include "support/fake_pass_environment.h"
#include "support/memory_stream.h"

namespace enhance::testing {

struct CommandRun {
  int status;
  std::string out;
  std::string err;
  int seedsAsked;
  int passes;
};

// `args` without the program's name, which is put in front.
inline CommandRun runCommand(std::vector<std::string> args, uint32_t seed,
                             const std::string& input) {
  args.insert(args.begin(), "enhance-sim");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  InputStream in(input);
  OutputStream out, err;
  FakePassEnvironment clock({.seeds = {seed}});
  const int status = runCommandLine(
      static_cast<int>(args.size()), argv.data(),
      {in.get(), {out.get(), TextEncoding::Utf8}, {err.get(), TextEncoding::Utf8}, clock, clock});
  return {status, out.contents(), err.contents(), clock.seedsAsked, clock.passesStarted()};
}

}  // namespace enhance::testing
