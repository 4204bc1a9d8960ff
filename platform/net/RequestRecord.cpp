/*
 * Tracks each thread's innermost living recording through a thread-local pointer; recordings nest,
 * each destructor restoring the one before it.
 */
#include "platform/net/RequestRecord.h"

namespace net {
namespace {

thread_local RequestRecording* t_recording = nullptr;

}  // namespace

RequestRecording::RequestRecording() : m_previous(t_recording)
{
    t_recording = this;
}

RequestRecording::~RequestRecording()
{
    t_recording = m_previous;
}

RequestRecording* RequestRecording::OfThisThread()
{
    return t_recording;
}

}  // namespace net
