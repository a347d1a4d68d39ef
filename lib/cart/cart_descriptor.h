#pragma once
#include <span>

#include "cart/cart_image.h"

// Where the system's descriptor lies in an image.
int cart_descriptor_offset(CartSystem system);
// The descriptor's bytes at its place in image, which holds them. The description fits (at most 119 characters).
void write_cart_descriptor(std::span<Byte> image, const CartDescriptor& d);
