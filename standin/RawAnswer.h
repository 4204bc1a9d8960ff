#pragma once

#include <chrono>
#include <string>

#include "standin/Catalogue.h"
#include "standin/RawConnection.h"

namespace standin {

// Plays a delivery that only a raw connection can give (Dropped, Silent, Stalled, Endless,
// NotHttp, LongHeaderLine, ManyHeaderLines) around `page`, the page it would otherwise carry.
// Returns once the answer is over; the connection is closed when `connection` goes.
void WriteRawAnswer(Delivery delivery, const std::string& page, RawConnection& connection);

// A status line, then short header lines without end, one byte every `interval`: each line is
// whole soon enough to keep a stall clock going, but the answer never opens.
void DripHead(RawConnection& connection, std::chrono::milliseconds interval, const StopSignal& stop);

}  // namespace standin
