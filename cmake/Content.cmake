# Whatever the programs read at run time: the player's resources and the samples.
add_custom_target(resources ALL)
add_custom_target(samples ALL)
