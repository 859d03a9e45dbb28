// The request log under many serving threads at once: nothing lost or doubled, each thread's lines
// in the order it wrote them, whether the writer runs on its own turn, is woken by a full buffer or
// is flushed at the end.
#include "server/request_log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace grumb {
namespace {

TEST(ServerRequestLog, EveryThreadsLinesArriveOnceAndInTheirOrder) {
    constexpr int kThreads = 12;
    constexpr int kLines = 20'000; // about 500 KB a thread: several full buffers
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(out);
    {
        BufferedLog log(out.get(), std::chrono::milliseconds(5));
        std::vector<std::thread> writers;
        for (int thread = 0; thread < kThreads; ++thread) {
            writers.emplace_back([&log, thread] {
                for (int line = 0; line < kLines; ++line) {
                    log.write(fmt::format("GET /t{}/{} 200", thread, line));
                    if (line == kLines / 2) log.flush(); // a flush from a serving thread in between
                }
            });
        }
        for (std::thread& writer : writers) writer.join();
    } // the rest is written at the end

    std::rewind(out.get());
    std::string text;
    char buffer[65536];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) text.append(buffer, read);
    std::map<int, int> nextLine;
    std::istringstream lines(text);
    int total = 0;
    for (std::string line; std::getline(lines, line); ++total) {
        int thread = -1;
        int number = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "GET /t%d/%d 200", &thread, &number), 2) << line;
        ASSERT_EQ(number, nextLine[thread]) << "thread " << thread << " out of order or lost a line";
        ++nextLine[thread];
    }
    EXPECT_EQ(total, kThreads * kLines);
    EXPECT_TRUE(text.ends_with("\n"));
}

} // namespace
} // namespace grumb
