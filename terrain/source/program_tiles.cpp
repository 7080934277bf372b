// SPDX-License-Identifier: GPL-3.0-or-later
// The library of the program's embedded tiles: its resources are the whole of it.
