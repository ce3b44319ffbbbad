#pragma once

// How a list wider than the page's band is printed: as it is (the columns on the right go past
// the margin), scaled down to the band's width (the text not below 7 point), or on a landscape
// page whose bands take the page's whole width.
enum class TListFit { AsIs, FitWidth, Landscape };
