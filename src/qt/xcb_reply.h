#pragma once

#include <cstdlib>
#include <memory>

namespace vantrel::qt
{
    // An xcb reply, which the caller owns and frees with free().
    struct FreeReply
    {
        void operator()(void *reply) const
        {
            std::free(reply);
        }
    };
    template<typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;
}
