#pragma once

// Where an icon of `iconExtent` pixels starts so that it stands centred in `clientExtent` pixels,
// along one axis. The division truncates toward zero: a 0-pixel client and a 32-pixel icon give
// -15, not -16.
int CentredIconOffset(int clientExtent, int iconExtent);
