#include "platform/child_process.h"

#include <QDir>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>
#include <windows.h>

namespace harlune::platform {

namespace {

std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

void close_handle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// Quotes one argument the way the C runtime splits a command line.
std::wstring quoted(const QString& argument) {
    std::wstring result = L"\"";
    int backslashes = 0;
    for (wchar_t c : argument.toStdWString()) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(static_cast<std::size_t>(c == L'"' ? backslashes * 2 + 1 : backslashes),
                      L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(static_cast<std::size_t>(backslashes * 2), L'\\');
    result += L'"';
    return result;
}

// A job that holds the agent and everything it starts, so that the whole tree can be ended in
// one call instead of by a system tool.
HANDLE make_job() {
    return CreateJobObjectW(nullptr, nullptr);
}

} // namespace

QString agent_executable_name() {
    return QStringLiteral("harlune-agent.exe");
}

std::optional<QString> agent_launch_helper() {
    return std::nullopt;
}

struct ChildProcess::Impl {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    DWORD pid = 0;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    std::mutex exit_mutex;
};

ChildProcess::ChildProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ChildProcess::~ChildProcess() {
    close_handle(impl_->input);
    close_handle(impl_->output);
    close_handle(impl_->process);
    close_handle(impl_->job);
}

std::unique_ptr<ChildProcess> ChildProcess::launch(const QString& program,
                                                   const QStringList& arguments,
                                                   const QProcessEnvironment& environment,
                                                   std::error_code& error) {
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_input = nullptr;
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE child_output = nullptr;
    if (!CreatePipe(&child_input, &input, &inheritable, 0) ||
        !CreatePipe(&output, &child_output, &inheritable, 0)) {
        error = last_error();
        close_handle(child_input);
        close_handle(input);
        return nullptr;
    }
    // Only the child's ends are inherited.
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    // The host's end of the input does not wait when the pipe is full: a write takes what fits.
    DWORD no_wait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(input, &no_wait, nullptr, nullptr);

    std::wstring command_line = quoted(QDir::toNativeSeparators(program));
    for (const QString& argument : arguments) {
        command_line += L' ' + quoted(argument);
    }
    std::wstring block;
    for (const QString& entry : environment.toStringList()) {
        block += entry.toStdWString();
        block += L'\0';
    }
    block += L'\0';

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input;
    startup.hStdOutput = child_output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    const std::wstring path = QDir::toNativeSeparators(program).toStdWString();
    // Started suspended so that it is in its job before it can start anything of its own.
    const BOOL created =
        CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED,
                       block.data(), nullptr, &startup, &info);
    if (!created) {
        error = last_error();
    }
    close_handle(child_input);
    close_handle(child_output);
    if (!created) {
        close_handle(input);
        close_handle(output);
        return nullptr;
    }
    HANDLE job = make_job();
    if (job != nullptr && !AssignProcessToJobObject(job, info.hProcess)) {
        close_handle(job); // the tree is then ended through the process alone
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);

    auto impl = std::make_unique<Impl>();
    impl->process = info.hProcess;
    impl->job = job;
    impl->pid = info.dwProcessId;
    impl->input = input;
    impl->output = output;
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

std::int64_t ChildProcess::pid() const {
    return impl_->pid;
}

std::ptrdiff_t ChildProcess::read_output(char* buffer, std::size_t size) {
    DWORD count = 0;
    if (!ReadFile(impl_->output, buffer, static_cast<DWORD>(size), &count, nullptr)) {
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(count);
}

void ChildProcess::close_output() {
    close_handle(impl_->output);
}

std::size_t ChildProcess::write_input_now(const char* data, std::size_t size,
                                          std::error_code& error) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
    if (!WriteFile(impl_->input, data, count, &written, nullptr)) {
        error = last_error();
        return 0;
    }
    return written;
}

void ChildProcess::wait_input_room() {
    // A pipe handle cannot be waited on for room: a short nap, taken only while it is full.
    Sleep(1);
}

void ChildProcess::close_input() {
    close_handle(impl_->input);
}

bool ChildProcess::has_exited() {
    return WaitForSingleObject(impl_->process, 0) == WAIT_OBJECT_0;
}

bool ChildProcess::wait_for(std::chrono::milliseconds limit) {
    const auto capped = std::min<std::int64_t>(limit.count(), INFINITE - 1);
    return WaitForSingleObject(impl_->process, static_cast<DWORD>(capped)) == WAIT_OBJECT_0;
}

std::optional<int> ChildProcess::wait() {
    WaitForSingleObject(impl_->process, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(impl_->process, &code)) {
        return std::nullopt;
    }
    return static_cast<int>(code);
}

void ChildProcess::kill_tree() {
    std::lock_guard lock(impl_->exit_mutex);
    if (impl_->job != nullptr) {
        TerminateJobObject(impl_->job, 1);
    }
    // Access is denied to a process that has already ended; that is the goal anyway.
    TerminateProcess(impl_->process, 1);
}

} // namespace harlune::platform
