#pragma once

// A small HTTP server on 127.0.0.1 for the transfer and upload tests. It accepts a given number
// of clients one after the other; for each it reads the request (the head and a body of its
// Content-Length), sends the scripted answer and then closes, or with keepOpen waits for the
// client to close first. It can also hold the answer back part-way until the test releases it, as a
// server that drips its answer would. Every wait is bounded, so the server ends by itself even
// when no client comes or the test never releases it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace Vorn::test {

class LoopbackServer {
public:
    // backlog 0 and accept false: a listener that never takes a client, for connects that hang.
    LoopbackServer(std::string answerBytes, bool keepOpen, bool accept = true, int clients = 1)
        : answer(std::move(answerBytes)), keepConnectionOpen(keepOpen), clientCount(clients)
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, accept ? 4 : 0) != 0) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
            return;
        }
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        if (accept)
            server = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        // A test that ended early does not keep a held answer waiting.
        Release();
        if (server.joinable())
            server.join();
        if (listener >= 0)
            close(listener);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The requests as received, one after the other; complete once the server has ended.
    std::string Request()
    {
        Join();
        return request;
    }

    void Join()
    {
        if (server.joinable())
            server.join();
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

    // Before a client comes: the server sends only the first bytes of the answer, then waits for
    // Release before it sends the rest.
    void HoldAfter(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdAt = bytes;
    }

    // Waits until the held part has gone out; false when it did not within the server's wait.
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return holding; });
    }

    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

    uint16_t port = 0;

private:
    static constexpr int WaitMs = 10000;

    bool WaitFor(int descriptor, short events)
    {
        pollfd entry { descriptor, events, 0 };
        return poll(&entry, 1, WaitMs) == 1;
    }

    bool RequestComplete() const
    {
        const size_t headEnd = request.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return false;
        const size_t lengthAt = request.find("Content-Length: ");
        const size_t bodyLength =
            lengthAt == std::string::npos || lengthAt > headEnd ? 0 : std::strtoul(request.c_str() + lengthAt + 16, nullptr, 10);
        return request.size() >= headEnd + 4 + bodyLength;
    }

    void Serve()
    {
        for (int i = 0; i < clientCount; ++i) {
            request.clear();
            if (!ServeOne())
                return;
            requests += request;
        }
        request = requests;
    }

    // Sends the answer's bytes from begin to end; false when the client went away first.
    bool Send(int client, size_t begin, size_t end)
    {
        size_t sent = begin;
        while (sent < end && WaitFor(client, POLLOUT)) {
            const ssize_t count = send(client, answer.data() + sent, end - sent, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            sent += static_cast<size_t>(count);
        }
        return sent == end;
    }

    bool ServeOne()
    {
        if (!WaitFor(listener, POLLIN))
            return false;
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return false;
        char bytes[4096];
        while (!RequestComplete() && WaitFor(client, POLLIN)) {
            const ssize_t got = recv(client, bytes, sizeof bytes, 0);
            if (got <= 0)
                break;
            request.append(bytes, static_cast<size_t>(got));
        }
        size_t hold = std::string::npos;
        {
            std::lock_guard<std::mutex> lock(mutex);
            hold = holdAt;
        }
        if (hold < answer.size()) {
            Send(client, 0, hold);
            std::unique_lock<std::mutex> lock(mutex);
            holding = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return released; });
            lock.unlock();
            Send(client, hold, answer.size());
        } else {
            Send(client, 0, answer.size());
        }
        if (keepConnectionOpen) {
            // Until the client has had enough and closes.
            while (WaitFor(client, POLLIN) && recv(client, bytes, sizeof bytes, 0) > 0) {
            }
        }
        close(client);
        return true;
    }

    std::string answer;
    bool keepConnectionOpen = false;
    int clientCount = 1;
    int listener = -1;
    std::string request;
    std::string requests;
    std::mutex mutex;
    std::condition_variable changed;
    size_t holdAt = std::string::npos;
    bool holding = false;
    bool released = false;
    std::thread server;
};

} // namespace Vorn::test
