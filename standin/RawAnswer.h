#pragma once

#include <string>

#include "standin/Catalogue.h"
#include "standin/RawConnection.h"

namespace standin {

// Plays a delivery that only a raw connection can give (Dropped, Silent, Stalled, Endless,
// NotHttp, LongHeaderLine, ManyHeaderLines) around `page`, the page it would otherwise carry.
// Returns once the answer is over; the connection is closed when `connection` goes.
void WriteRawAnswer(Delivery delivery, const std::string& page, RawConnection& connection);

}  // namespace standin
