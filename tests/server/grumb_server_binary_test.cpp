// Runs the grumb-server program itself: the option handling and the start-up line that scripts
// rely on, and the clean stop on signals.

#include "support/server_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Starts the grumb-server program as a child process and judges it from outside, by its exit
// status, its printed output and its HTTP replies. Each test reads the start-up line first to
// learn the port, then sends requests to it, and at the end sends a signal and waits for the exit.
// Runs with bad options skip all that: they must end by themselves before any address is printed.
// POSIX leaves the declaration of environ to the program, hence the one here.
extern char** environ;

namespace {

using grumb::testing::ServerProcess;

TEST(GrumbServerProgram, BadOptionsExitWithStatusTwoAndSayWhy) {
    // The option at fault comes first in each list because the error message is searched for it.
    // Some values look right at first sight: 2021 has no 29 February, 70000 is above the highest
    // port 65535, and 1e400 does not fit a double.
    const std::vector<std::vector<std::string>> cases = {
        {"--clock", "2021-02-29 10:00:00"},
        {"--clock", "2021-02-15"},
        {"--clock", "15.02.2021 10:00:00"},
        {"--port", "70000"},
        {"--port", "-1"},
        {"--port", "eighty"},
        {"--clock-rate", "0"},
        {"--clock-rate", "-2"},
        {"--clock-rate", "nan"},
        {"--clock-rate", "inf"},
        {"--clock-rate", "1e400"},
        {"--clock-rate", "2x"},
        {"--max-connections", "0"},
        {"--max-per-address", "-1"},
        {"--news-dir", "/no/such/folder"},
        {"--cert", "/no/such/cert.pem"},
        {"--no-such-option"},
        {"--season", "6", "--season-end", "2027-13-01 12:00:00", "--event-start", "2027-02-10 10:00:00"},
        {"--season", "4", "--season-end", "2027-03-01 12:00:00", "--event-start", "2027-02-10 10:00:00"},
        {"--season", "6", "--season-end", "2027-03-01 12:00:00"},
        {"--calendar", "/no/such/calendar.json"},
    };
    for (const auto& options : cases) {
        ServerProcess server(options);
        // Waiting for the exit comes first, so the texts checked below are those of a finished
        // process.
        EXPECT_EQ(server.wait(), 2) << options[0];
        EXPECT_NE(server.errors().find(options[0]), std::string::npos) << server.errors();
        EXPECT_EQ(server.output().find("listening"), std::string::npos);
    }
}

TEST(GrumbServerProgram, PrintsItsAddressServesAndStopsCleanlyOnSignals) {
    for (const int stopSignal : {SIGTERM, SIGINT}) {
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
        // picked is then read from the start-up line.
        ServerProcess server({"--port", "0", "--version", "3.1.4", "--clock", "2021-02-15 10:00:00"});
        constexpr std::string_view listening = "grumb-server listening on http://127.0.0.1:";
        // Reading up to the line end also waits for the server: once the address is printed,
        // requests can be sent.
        const std::string started = server.readStdoutUntil("\n");
        ASSERT_TRUE(started.starts_with(listening)) << started;
        // The prefix was checked just before, so the offset lies within the text. atoi stops at
        // the line end and gives 0 when no digits follow, which the next check refuses.
        const int port = std::atoi(started.c_str() + listening.size());
        ASSERT_GT(port, 0) << started;

        httplib::Client client("127.0.0.1", port);
        const auto version = client.Get("/Pondelix/VersionGP.txt");
        ASSERT_TRUE(version);
        EXPECT_EQ(version->body, "3.1.4");
        const auto time = client.Get("/Pondelix/TimeGlobal.php");
        ASSERT_TRUE(time);
        // The seconds are left open because the clock runs on from the given time while the test
        // is talking to the server.
        EXPECT_TRUE(time->body.starts_with("2021-02-15 10:00:")) << time->body;
        // Waits until the last request is in the log before the signal goes out, so that the
        // earlier request's line, looked for below, has been printed as well.
        server.readStdoutUntil("TimeGlobal.php 200\n");

        server.signal(stopSignal);
        EXPECT_EQ(server.wait(), 0) << server.errors();
        EXPECT_NE(server.output().find("GET /Pondelix/VersionGP.txt 200\n"), std::string::npos) << server.output();
    }
}

TEST(GrumbServerProgram, PublishesTheCalendarGivenAsOptionsOrAsAFile) {
    grumb::testing::TempFolder folder;
    const std::string file = folder
                                 .write("calendar.json",
                                        R"({"eventStart":"2027-02-10 10:00:00","season":6,
                                              "seasonEnd":"2027-03-01 12:00:00"})")
                                 .string();
    // The keys stand in another order than in the file above and without its line break, so the
    // server has to write the calendar anew and not pass the file on as it is. Both ways of giving
    // it must lead to this same text.
    const std::string expected = R"({"season":6,"seasonEnd":"2027-03-01 12:00:00","eventStart":"2027-02-10 10:00:00"})";
    const std::vector<std::vector<std::string>> ways = {
        {"--port", "0", "--season", "6", "--season-end", "2027-03-01 12:00:00", "--event-start", "2027-02-10 10:00:00"},
        {"--port", "0", "--calendar", file},
        {"--port", "0"},
    };
    for (const auto& options : ways) {
        ServerProcess server(options);
        constexpr std::string_view listening = "grumb-server listening on http://127.0.0.1:";
        const std::string started = server.readStdoutUntil("\n");
        ASSERT_TRUE(started.starts_with(listening)) << started << server.errors();
        httplib::Client client("127.0.0.1", std::atoi(started.c_str() + listening.size()));
        const auto calendar = client.Get("/Pondelix/Calendar.json");
        ASSERT_TRUE(calendar);
        // The lists have 8, 4 and 2 entries, and the one with 2 names just the port: the run
        // without a calendar, which has to answer 404. A new way with two entries would be taken
        // for it.
        if (options.size() == 2) {
            EXPECT_EQ(calendar->status, 404) << "nothing published";
        } else {
            EXPECT_EQ(calendar->status, 200);
            EXPECT_EQ(calendar->body, expected);
        }
        server.signal(SIGTERM);
        EXPECT_EQ(server.wait(), 0);
    }
}

} // namespace
