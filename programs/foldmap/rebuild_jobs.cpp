#include "programs/foldmap/rebuild_jobs.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>

#include "platform/attributes.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/listing.h"
#include "platform/process.h"
#include "platform/temp_folder.h"

namespace {

const char kBatchName[] = "refolio.bat";
// Temporary files of a run: "foldmap<process>-<job>" and an extension.
const char kTempPrefix[] = "foldmap";
const char* const kTempExtensions[] = {".out", ".err", ".log"};

bool IsDirectory(const std::string& path) {
  uint32_t attributes = GetAttributes(path.c_str());
  return attributes != kInvalidAttributes && (attributes & kAttrDirectory);
}

std::string UpdatingLine(const std::string& dir) { return "FOLDMAP:  Updating \"" + dir + "\".\n"; }

std::string NoFolderMessage(const std::string& dir) {
  return "FOLDMAP Error:  Can't set the working directory to \"" + dir + "\".\n";
}

// Why a batch file that ended with error level `code` did not rebuild its
// folder: its last command failed, was not found, or nothing could start.
std::string FailureMessage(const std::string& dir, int code) {
  if (code == kCannotStart) return "FOLDMAP Error:  Unable to start the command processor.\n";
  return "FOLDMAP Error:  \"" + dir + kBatchName + "\" failed with exit code " + std::to_string(code) + ".\n";
}

// The batch file runs through the command interpreter in its own folder,
// with _MOD set for it alone under /A.
ProcessOptions JobOptions(const RebuildJob& job) {
  ProcessOptions options;
  options.workingDir = job.dir;
  if (job.mod) options.environment.push_back(std::string("_MOD=") + job.mod);
  return options;
}

// --- One run after another: the batch files write straight to this
// process's output and to the log.

bool RunOneAfterAnother(const std::vector<RebuildJob>& jobs) {
  bool failed = false;
  for (const RebuildJob& job : jobs) {
    fputs(job.before.c_str(), stderr);
    fputs(UpdatingLine(job.dir).c_str(), stdout);
    fflush(stdout);
    if (!IsDirectory(job.dir)) {
      fputs(NoFolderMessage(job.dir).c_str(), stderr);
      failed = true;
      continue;
    }
    int code = RunCommandLine(kBatchName, JobOptions(job));
    if (code == 0) continue;
    fputs(FailureMessage(job.dir, code).c_str(), stderr);
    failed = true;
  }
  return failed;
}

// --- Side by side: each run's output and log go to temporary files, which
// are read back when it ends and come out in their turn.

// What one run printed and logged, kept until its turn comes.
struct JobOutput {
  std::string out;
  std::string err;
  std::string log;
  bool failed = false;
};

// Moves a temporary file's text to the end of `text` and deletes the file.
void TakeFile(const std::string& path, std::string* text) {
  std::string read;
  if (ReadWholeFile(path.c_str(), &read)) *text += read;
  DeleteFile(path.c_str());
}

// The log file a program of the batch file would append to: WEFTLOG as the
// program names it from the folder it runs in.
std::string LogPathFor(const std::string& dir, const std::string& name) {
  if (name.size() >= 2 && name[1] == ':') return name;
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return dir.substr(0, 2) + name;
  return dir + name;
}

void AppendToLog(const std::string& path, const std::string& text) {
  if (text.empty()) return;
  FILE* log = OpenFile(path.c_str(), "ab");
  if (!log) {
    fprintf(stderr, "Error:  Can't open log file \"%s\".\n", path.c_str());
    return;
  }
  fwrite(text.data(), 1, text.size(), log);
  fclose(log);
}

// The process number of a run's temporary file name, or 0 when the name is
// none.
int TempFileOwner(const char* name) {
  size_t prefix = strlen(kTempPrefix);
  if (strncmp(name, kTempPrefix, prefix) != 0) return 0;
  const char* digits = name + prefix;
  size_t count = strspn(digits, "0123456789");
  if (count == 0 || count > 9 || digits[count] != '-') return 0;
  const char* job = digits + count + 1;
  size_t jobDigits = strspn(job, "0123456789");
  if (jobDigits == 0) return 0;
  for (const char* extension : kTempExtensions) {
    if (strcmp(job + jobDigits, extension) == 0) return atoi(digits);
  }
  return 0;
}

// Removes the temporary files that runs killed before their end left behind.
void RemoveLeftFiles(const std::string& temp) {
  std::vector<std::string> left;
  FindData data;
  FindState* state = FindFirst((temp + kTempPrefix + "*-*.*").c_str(), &data);
  for (bool more = state != nullptr; more; more = FindNext(state, &data)) {
    int owner = TempFileOwner(data.name);
    if (owner != 0 && owner != CurrentProcessId() && !ProcessIsRunning(owner)) left.push_back(temp + data.name);
  }
  if (state) FindClose(state);
  for (const std::string& path : left) DeleteFile(path.c_str());
}

// Runs one batch file with its output and log in temporary files whose
// names begin with `stem`.
JobOutput RunCaptured(const RebuildJob& job, const std::string& stem, bool logged) {
  JobOutput output;
  output.out = UpdatingLine(job.dir);
  if (!IsDirectory(job.dir)) {
    output.err = NoFolderMessage(job.dir);
    output.failed = true;
    return output;
  }
  ProcessOptions options = JobOptions(job);
  options.outputFile = stem + ".out";
  options.errorFile = stem + ".err";
  if (logged) options.environment.push_back("WEFTLOG=" + stem + ".log");
  int code = RunCommandLine(kBatchName, options);
  TakeFile(options.outputFile, &output.out);
  TakeFile(options.errorFile, &output.err);
  if (logged) TakeFile(stem + ".log", &output.log);
  if (code != 0) {
    output.err += FailureMessage(job.dir, code);
    output.failed = true;
  }
  return output;
}

// The jobs' state between the workers and the thread that prints: a job is
// ready once every job it waits for has ended; the workers take the ready
// job that comes first in the order of one after another.
class JobBoard {
 public:
  explicit JobBoard(const std::vector<RebuildJob>& jobs)
      : jobs_(jobs), below_(jobs.size(), 0), ended_(jobs.size(), 0), outputs_(jobs.size()) {
    for (const RebuildJob& job : jobs) {
      if (job.waiter != kNoWaiter) ++below_[job.waiter];
    }
    for (size_t job = 0; job < jobs.size(); ++job) {
      if (below_[job] == 0) ready_.push(job);
    }
  }

  // The next ready job; false once every job has been taken.
  bool Take(size_t* job) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || taken_ == jobs_.size(); });
    if (ready_.empty()) return false;
    *job = ready_.top();
    ready_.pop();
    ++taken_;
    return true;
  }

  void End(size_t job, JobOutput output) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      outputs_[job] = std::move(output);
      ended_[job] = 1;
      size_t waiter = jobs_[job].waiter;
      if (waiter != kNoWaiter && --below_[waiter] == 0) ready_.push(waiter);
    }
    changed_.notify_all();
  }

  // Waits for the job's end and takes what it printed.
  JobOutput WaitFor(size_t job) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return ended_[job] != 0; });
    return std::move(outputs_[job]);
  }

 private:
  const std::vector<RebuildJob>& jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<size_t> below_;  // jobs not yet ended that the job waits for
  std::vector<char> ended_;
  std::vector<JobOutput> outputs_;
  std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready_;
  size_t taken_ = 0;
};

void PrintOutput(const RebuildJob& job, const JobOutput& output, const char* log) {
  fputs(job.before.c_str(), stderr);
  fwrite(output.out.data(), 1, output.out.size(), stdout);
  fflush(stdout);
  fwrite(output.err.data(), 1, output.err.size(), stderr);
  fflush(stderr);
  if (log) AppendToLog(LogPathFor(job.dir, log), output.log);
}

bool RunSideBySide(const std::vector<RebuildJob>& jobs, size_t workers, const std::string& temp) {
  RemoveLeftFiles(temp);
  const char* log = GetEnv("WEFTLOG");
  bool logged = log != nullptr;
  std::string logName = logged ? log : "";
  std::string stem = temp + kTempPrefix + std::to_string(CurrentProcessId()) + "-";
  JobBoard board(jobs);
  std::vector<std::thread> threads;
  for (size_t worker = 0; worker < workers; ++worker) {
    threads.emplace_back([&] {
      size_t job;
      while (board.Take(&job)) board.End(job, RunCaptured(jobs[job], stem + std::to_string(job), logged));
    });
  }
  bool failed = false;
  for (size_t job = 0; job < jobs.size(); ++job) {
    JobOutput output = board.WaitFor(job);
    PrintOutput(jobs[job], output, logged ? logName.c_str() : nullptr);
    if (output.failed) failed = true;
  }
  for (std::thread& thread : threads) thread.join();
  return failed;
}

}  // namespace

bool RunRebuildJobs(const std::vector<RebuildJob>& jobs, const std::string& after, size_t workers) {
  if (workers > jobs.size()) workers = jobs.size();
  std::string temp = workers > 1 ? GetTempFolder() : "";
  if (!temp.empty() && temp.back() != '\\') temp += '\\';
  bool failed = temp.empty() ? RunOneAfterAnother(jobs) : RunSideBySide(jobs, workers, temp);
  fputs(after.c_str(), stderr);
  return !failed;
}
