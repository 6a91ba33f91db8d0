// The exit status of every failure in menu mode: the one place that decides
// it. Every other number is a job to the calling script.
#pragma once

int Failure_Status();
